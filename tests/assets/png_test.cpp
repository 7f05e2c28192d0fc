/*
 * Round-trips a small palette image through the PNG encoder and decoder, then feeds the decoder
 * cut, corrupted and padded copies of the same bytes. Damaged input must return false, and the
 * checks on cut files also require a message and no pixels.
 */
#include "issue/png_io.h"

#include <gtest/gtest.h>

namespace quarnex::issue {
namespace {

PaletteImage sample()
{
    PaletteImage image;
    image.width = 5;
    image.height = 3;
    // Fifteen distinct indices, 0 to 238, so a swapped row or column shows up in the comparison.
    for (int i = 0; i < 15; ++i)
        image.pixels.push_back(uint8_t(i * 17));
    for (int i = 0; i < 768; ++i)
        image.palette[size_t(i)] = uint8_t(i * 7);
    return image;
}

TEST(Png, EncodedImagesDecodeToTheSameIndicesAndPalette)
{
    const PaletteImage image = sample();
    const std::vector<uint8_t> bytes = encodePalettePng(image);
    EXPECT_EQ(bytes, encodePalettePng(image));
    PaletteImage decoded;
    std::string error;
    ASSERT_TRUE(decodePalettePng(bytes, decoded, error)) << error;
    EXPECT_EQ(decoded.width, 5);
    EXPECT_EQ(decoded.height, 3);
    EXPECT_EQ(decoded.pixels, image.pixels);
    EXPECT_EQ(decoded.palette, image.palette);
}

TEST(Png, DamagedFilesFailWithAMessage)
{
    const std::vector<uint8_t> good = encodePalettePng(sample());
    // A length of 30 ends inside the 25-byte IHDR chunk that follows the signature. Dropping 13
    // bytes removes the 12-byte IEND chunk and one checksum byte before it.
    for (size_t length : {size_t(0), size_t(8), size_t(30), good.size() / 2, good.size() - 13}) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(length));
        PaletteImage image;
        std::string error;
        EXPECT_FALSE(decodePalettePng(cut, image, error)) << length;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(image.pixels.empty());
    }
    std::vector<uint8_t> corrupt = good;
    // Lands before IEND and the preceding chunk's four checksum bytes, in that chunk's data.
    corrupt[corrupt.size() - 20] ^= 0xFF;
    PaletteImage image;
    std::string error;
    EXPECT_FALSE(decodePalettePng(corrupt, image, error));
}

// A chunk that claims to be huge in a tiny file is refused before the decoder sets aside
// room for it.
TEST(Png, AChunkLongerThanTheFileIsRefusedBeforeDecoding)
{
    std::vector<uint8_t> bytes = encodePalettePng(sample());
    // The big-endian length 0x7FFFFFF0 is within PNG's limit, so only the file size can rule it
    // out.
    const uint8_t hugeText[] = {0x7F, 0xFF, 0xFF, 0xF0, 't', 'E', 'X', 't', 'a', 'b', 'c'};
    const size_t afterHeader = 8 + 25;  // signature, then the IHDR chunk
    bytes.insert(bytes.begin() + std::ptrdiff_t(afterHeader), std::begin(hugeText), std::end(hugeText));
    PaletteImage image;
    std::string error;
    EXPECT_FALSE(decodePalettePng(bytes, image, error));
    EXPECT_EQ(error, "damaged PNG: a chunk runs past the end of the file");

    std::vector<uint8_t> trailing = encodePalettePng(sample());
    trailing.insert(trailing.end(), {0x00, 0x00, 0x10, 0x00, 'j'});  // bytes after IEND are not read
    EXPECT_TRUE(decodePalettePng(trailing, image, error)) << error;
}

}  // namespace
}  // namespace quarnex::issue

/*
 * Checks that frames of 32-bit pixels reach PNG files and hashes unchanged. A test writes through
 * writeFramePng into a folder of its own and decodes the file with libpng. The hash is recomputed
 * from the decoded RGB bytes and compared with hashFrame on the source pixels, which ties the two
 * outputs together. Failing writes are judged by return value, stderr message and what remains in
 * the folder.
 */
#include "display/frame_output.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <png.h>
#include <vector>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace quarnex {
namespace {

namespace fs = std::filesystem;

// A fresh, empty folder for one test.
fs::path freshFolder(const char* name)
{
    // Some tests count the entries of this folder, so what an earlier run left here has to go
    // first.
    const fs::path folder = fs::path(testing::TempDir()) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Decodes a PNG into packed RGB bytes, three a pixel. Gives an empty vector on failure; width and
// height stay as they were if even the header cannot be read.
std::vector<unsigned char> readPngRgb(const std::string& path, int& width, int& height)
{
    png_image image;
    // The simplified libpng API needs a zeroed png_image with its version set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB)) << "8-bit RGB without alpha";
    // Before this line format tells what the file holds; from here on it is the layout asked of
    // libpng, and PNG_IMAGE_SIZE depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return {};
    return rgb;
}

// The frame hash from the RGB rows of a PNG.
uint64_t hashOfRgb(const std::vector<unsigned char>& rgb)
{
    // A pixel is joined to one 24-bit value before it is mixed in, so bytes 0x12, 0x34, 0x56 enter
    // as 0x123456 with one multiplication, not three.
    uint64_t hash = 0xCBF29CE484222325ull;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        hash = (hash ^ (uint64_t(rgb[i]) << 16 | uint64_t(rgb[i + 1]) << 8 | rgb[i + 2])) * 0x100000001B3ull;
    return hash;
}

TEST(FrameOutputTest, PngHoldsTheFrameAndTheHashIsThatOfItsRows)
{
    const fs::path folder = freshFolder("quarnex_png_roundtrip");
    const std::string path = (folder / "frame.png").string();
    std::mt19937 random(7);
    // Unequal sides expose swapped dimensions, and a row of 37 * 3 = 111 bytes exposes padding to
    // a multiple of four.
    const int width = 37, height = 11;
    std::vector<uint32_t> pixels(width * height);
    for (uint32_t& p : pixels)
        p = uint32_t(random());
    ASSERT_TRUE(writeFramePng(path, pixels.data(), width, height));

    int readWidth = 0, readHeight = 0;
    const std::vector<unsigned char> rgb = readPngRgb(path, readWidth, readHeight);
    ASSERT_EQ(readWidth, width);
    ASSERT_EQ(readHeight, height);
    ASSERT_EQ(rgb.size(), pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        ASSERT_EQ(rgb[3 * i], (pixels[i] >> 16) & 0xFF) << i;
        ASSERT_EQ(rgb[3 * i + 1], (pixels[i] >> 8) & 0xFF) << i;
        ASSERT_EQ(rgb[3 * i + 2], pixels[i] & 0xFF) << i;
    }
    EXPECT_EQ(hashFrame(pixels.data(), width, height), hashOfRgb(rgb));

    // Bits 24-31 carry no meaning: not in the hash.
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    EXPECT_EQ(hashFrame(pixels.data(), width, height), hashOfRgb(rgb));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(FrameOutputTest, ReplacesAnOlderFile)
{
    const fs::path folder = freshFolder("quarnex_png_replace");
    const std::string path = (folder / "frame.png").string();
    std::ofstream(path) << "old";
    const std::vector<uint32_t> pixels(4, 0x123456);
    ASSERT_TRUE(writeFramePng(path, pixels.data(), 2, 2));
    int width = 0, height = 0;
    EXPECT_EQ(readPngRgb(path, width, height).size(), 12u);
}

TEST(FrameOutputTest, FailuresSayWhyAndLeaveNoFile)
{
    const fs::path folder = freshFolder("quarnex_png_failures");
    const std::vector<uint32_t> pixels(4, 0x123456);
    const std::string kept = (folder / "kept.png").string();
    std::ofstream(kept) << "keep me";
    fs::create_directory(folder / "sub");

    const struct {
        std::string path;
        const uint32_t* pixels;
        int width, height;
    } cases[] = {
        {(folder / "missing" / "frame.png").string(), pixels.data(), 2, 2},
        {(folder / "sub").string(), pixels.data(), 2, 2},
        {kept, nullptr, 2, 2},
        {kept, pixels.data(), 0, 2},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(writeFramePng(c.path, c.pixels, c.width, c.height)) << c.path;
        const std::string message = testing::internal::GetCapturedStderr();
        // This rfind can match at position 0 alone, so a result of 0 means the message begins with
        // path and prefix.
        EXPECT_EQ(message.rfind(c.path + ": cannot write PNG: ", 0), 0u) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
    std::ifstream keptFile(kept);
    std::string content;
    std::getline(keptFile, content);
    EXPECT_EQ(content, "keep me");
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
    // The two are kept.png and sub; the folder named missing must not have been created either.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << "no temporary left";
}

}  // namespace
}  // namespace quarnex

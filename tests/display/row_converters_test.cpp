/*
 * Checks the converters that turn a row of 32-bit pixels into the byte layout of a screen format.
 * findRowConverter picks one by bits per pixel and the three channel masks, and its output is
 * compared byte by byte with slow formulas written out here. The convert helper adds guard bytes
 * behind the row, so each conversion is also a check against writing too far.
 */
#include "display/row_converters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace quarnex {
namespace {

// Per-pixel formulas of the converter table, written from the channel values.
std::vector<unsigned char> referenceBytes(uint32_t p, int format)
{
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // 16-bit words are stored low byte first.
    auto word16 = [](uint32_t v) { return std::vector<unsigned char>{uint8_t(v), uint8_t(v >> 8)}; };
    switch (format) {
    // A plain copy, so bits 24-31 pass through. The swapped form in case 1 rebuilds the word from
    // the channels and leaves the top byte 0.
    case 0: return {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
    case 1: {
        const uint32_t v = b * 65536 + g * 256 + r;
        return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    }
    case 2: return {uint8_t(b), uint8_t(g), uint8_t(r)};
    case 3: return {uint8_t(r), uint8_t(g), uint8_t(b)};
    case 4: return word16((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    case 5: return word16((b >> 3) << 11 | (g >> 2) << 5 | (r >> 3));
    case 6: return word16((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    default: return word16((b >> 3) << 10 | (g >> 3) << 5 | (r >> 3));
    }
}

struct Format {
    const char* name;
    int bits;
    uint32_t red, green, blue;
};

// The order must match the cases of referenceBytes, because one index selects both the masks here
// and the formula there. The names follow the masks from high to low bits, so "24 BGR" with red in
// the lowest byte stores red first in memory.
constexpr Format kFormats[] = {
    {"32 RGB", 32, 0xFF0000, 0xFF00, 0xFF},     {"32 BGR", 32, 0xFF, 0xFF00, 0xFF0000},
    {"24 RGB", 24, 0xFF0000, 0xFF00, 0xFF},     {"24 BGR", 24, 0xFF, 0xFF00, 0xFF0000},
    {"565", 16, 0xF800, 0x07E0, 0x001F},        {"565 BGR", 16, 0x001F, 0x07E0, 0xF800},
    {"555", 16, 0x7C00, 0x03E0, 0x001F},        {"555 BGR", 16, 0x001F, 0x03E0, 0x7C00},
};

std::vector<unsigned char> convert(RowConverter converter, const std::vector<uint32_t>& pixels, int bytes)
{
    constexpr unsigned char kGuard = 0xA5;
    // The 16 extra bytes hold the guard value and must come back unchanged; they are cut off
    // before the result is returned.
    std::vector<unsigned char> out(pixels.size() * bytes + 16, kGuard);
    converter(pixels.data(), out.data(), static_cast<int>(pixels.size()));
    for (size_t i = pixels.size() * bytes; i < out.size(); ++i)
        EXPECT_EQ(out[i], kGuard) << "written past the row at byte " << i;
    out.resize(pixels.size() * bytes);
    return out;
}

TEST(RowConvertersTest, EveryConverterMatchesItsFormulaAtEveryWidth)
{
    std::mt19937 random(1234);
    std::vector<int> widths;
    // Widths 0 to 17 give a converter that works in blocks of up to 16 pixels every possible
    // remainder, and the empty row as well. 800 and 803 do the same for long rows, with and
    // without a remainder.
    for (int w = 0; w <= 17; ++w)
        widths.push_back(w);
    widths.push_back(800);
    widths.push_back(803);
    for (int f = 0; f < 8; ++f) {
        const Format& format = kFormats[f];
        SCOPED_TRACE(format.name);
        const RowConverter converter = findRowConverter(format.bits, format.red, format.green, format.blue);
        ASSERT_NE(converter, nullptr);
        for (const int width : widths) {
            std::vector<uint32_t> pixels(width);
            for (uint32_t& p : pixels)
                p = uint32_t(random());  // bits 24-31 set at random too
            std::vector<unsigned char> expected;
            for (const uint32_t p : pixels) {
                const std::vector<unsigned char> bytes = referenceBytes(p, f);
                expected.insert(expected.end(), bytes.begin(), bytes.end());
            }
            EXPECT_EQ(convert(converter, pixels, format.bits / 8), expected) << "width " << width;
        }
    }
}

TEST(RowConvertersTest, WorkedExamples)
{
    // Red 255, green 128, blue 64. As 565: 31 << 11 | 32 << 5 | 8 = 0xFC08. As 555: 31 << 10 | 16
    // << 5 | 8 = 0x7E08. Both are stored low byte first.
    const std::vector<uint32_t> pixel = {0x00FF8040};
    EXPECT_EQ(convert(convertRow565, pixel, 2), (std::vector<unsigned char>{0x08, 0xFC}));
    EXPECT_EQ(convert(convertRow555, pixel, 2), (std::vector<unsigned char>{0x08, 0x7E}));
    EXPECT_EQ(convert(swapRow32, {0xAB123456}, 4), (std::vector<unsigned char>{0x12, 0x34, 0x56, 0x00}));
    EXPECT_EQ(convert(copyRow32, {0xAB123456}, 4), (std::vector<unsigned char>{0x56, 0x34, 0x12, 0xAB}));
}

TEST(RowConvertersTest, FifteenBitOutputKeepsTheTopBitClear)
{
    // The source has its top bytes set as well, so a bit leaking into bit 15 would turn 0x7FFF
    // into 0xFFFF.
    const std::vector<uint32_t> white(19, 0xFFFFFFFF);
    for (const RowConverter converter : {convertRow555, convertRow555Swapped}) {
        const std::vector<unsigned char> out = convert(converter, white, 2);
        for (size_t i = 0; i < out.size(); i += 2)
            EXPECT_EQ(out[i] | out[i + 1] << 8, 0x7FFF);
    }
}

TEST(RowConvertersTest, LookupKnowsOnlyTheTable)
{
    EXPECT_EQ(findRowConverter(32, 0xFF0000, 0xFF00, 0xFF), copyRow32);
    EXPECT_EQ(findRowConverter(16, 0x7C00, 0x03E0, 0x001F), convertRow555);
    EXPECT_EQ(findRowConverter(24, 0xFF, 0xFF00, 0xFF0000), convertRowRgb24);
    // Depth and masks must match together: these masks are known for 32 and 24 bits but not for
    // 16. The cases below try exchanged red and green masks, an 8-bit format and a 4-4-4 layout,
    // all without a converter.
    EXPECT_EQ(findRowConverter(16, 0xFF0000, 0xFF00, 0xFF), nullptr);
    EXPECT_EQ(findRowConverter(32, 0xFF00, 0xFF0000, 0xFF), nullptr);
    EXPECT_EQ(findRowConverter(8, 0xE0, 0x1C, 0x03), nullptr);
    EXPECT_EQ(findRowConverter(16, 0x0F00, 0x00F0, 0x000F), nullptr);
}

}  // namespace
}  // namespace quarnex

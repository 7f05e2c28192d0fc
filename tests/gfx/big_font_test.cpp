/*
 * Checks the mapping from a character to its column in the big font sheet, and the loading of a
 * font image into an IntroScreen. The loading tests build a synthetic font, alter its contents or
 * the size passed with it, call loadBigFont and read the stored pixels and palette back. A refused
 * image must leave the font blank, not keep the one loaded before.
 */
#include "gfx/gfx.h"
#include "platform/random.h"
#include "tests/gfx/synthetic_big_font.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarnex {
namespace {

// A glyph takes 32 columns, counted from the space: '0' is 16 places on, 16 * 32 = 512, and 'A' 33
// places, 1056. Small letters share the capitals' cells, and -1 means no glyph.
TEST(BigFontTest, GlyphOffsets)
{
    struct Case {
        char ch;
        int off;
    };
    const Case cases[] = {
        {' ', 0},      {'!', 32},    {'0', 512},          {'A', 1056},         {'a', 1056},
        {'Z', 1856},   {'z', 1856},  {'[', -1},           {'`', -1},           {'{', -1},
        {'\x1F', -1},  {'\0', -1},   {'\x80', -1},        {'\xFF', -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bigGlyphOffset(c.ch), c.off) << "character code " << int(static_cast<unsigned char>(c.ch));
    EXPECT_EQ(bigGlyphOffset('Z') + kBigGlyphSize - 1, kBigFontWidth - 1) << "Z ends at the last column";
}

TEST(BigFontTest, LoadCopiesPixelsAndPacksPaletteRedFirst)
{
    testing::SyntheticBigFont font = testing::makeSyntheticBigFont();
    font.pixels[0] = 9;
    font.pixels[kBigFontWidth * kBigFontHeight - 1] = 200;
    font.palette[3 * 9] = 1;
    font.palette[3 * 9 + 1] = 2;
    font.palette[3 * 9 + 2] = 3;
    FrameBuffer frame;
    Random random;
    auto intro = std::make_unique<IntroScreen>(frame, random);

    EXPECT_EQ(intro->loadBigFont(font.image()), 1);
    EXPECT_EQ(intro->bigFontPalette()[9], 0x010203u);
    EXPECT_EQ(intro->bigFontPalette()[255], 0xFFFFFFu);
    EXPECT_EQ(intro->bigFontPalette()[7], 0u);
    EXPECT_EQ(intro->bigFont()[0], 9u);
    EXPECT_EQ(intro->bigFont()[kBigFontWidth * kBigFontHeight - 1], 200u);
    // The first and last pixels were changed and checked above; the loop takes those between.
    for (int i = 1; i < kBigFontWidth * kBigFontHeight - 1; ++i)
        ASSERT_EQ(intro->bigFont()[i], font.pixels[i]) << "pixel " << i;
}

TEST(BigFontTest, ImageOfAnotherSizeIsRefusedAndLeavesTheFontBlank)
{
    const testing::SyntheticBigFont font = testing::makeSyntheticBigFont();
    FrameBuffer frame;
    Random random;
    auto intro = std::make_unique<IntroScreen>(frame, random);
    // A good load comes first so that the refused ones have something to clear.
    ASSERT_EQ(intro->loadBigFont(font.image()), 1);

    struct Case {
        int width;
        int height;
        bool pixels;
        bool palette;
    };
    const Case cases[] = {
        {1887, 32, true, true}, {1888, 31, true, true}, {1888, 33, true, true},
        {0, 0, true, true},     {1888, 32, false, true}, {1888, 32, true, false},
    };
    for (const Case& c : cases) {
        const ImageAsset image{c.width, c.height, c.pixels ? font.pixels.data() : nullptr,
                               c.palette ? font.palette.data() : nullptr};
        EXPECT_EQ(intro->loadBigFont(image), 0) << c.width << " x " << c.height;
        EXPECT_EQ(intro->bigFontPalette()[255], 0u);
        EXPECT_EQ(intro->bigFont()[(2 + 4) * kBigFontWidth + 1056 + 6], 0u);
    }
}

}  // namespace
}  // namespace quarnex

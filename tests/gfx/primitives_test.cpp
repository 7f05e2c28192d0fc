/*
 * Draws boxes, rules, bands and skin backgrounds into frames of its own and checks them by probing
 * edge pixels and counting changed ones. The probes pin down the exact extent, and the counts show
 * that nothing else was touched. Several checks compare against a default FrameBuffer, so they
 * rely on a new frame being black.
 */
#include "gfx/gfx.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarnex {
namespace {

// Compares whole 32-bit values, so a difference in the unused top byte counts as well.
int changedPixels(const FrameBuffer& before, const FrameBuffer& after)
{
    int count = 0;
    for (int i = 0; i < kFramePixels; ++i)
        count += before.pixels[i] != after.pixels[i];
    return count;
}

TEST(BlendBoxTest, WeightsAndArea)
{
    auto frame = std::make_unique<FrameBuffer>();
    frame->pixels.fill(0x123456);
    auto before = std::make_unique<FrameBuffer>(*frame);
    blendBox(*frame, 10, 10, 50, 50, 0, {255, 255, 255});
    EXPECT_EQ(changedPixels(*before, *frame), 0) << "alpha 0 keeps every colour";

    frame->pixels.fill(0);
    // Extents are inclusive, so width and height 0 still cover one pixel. Alpha is a weight out of
    // 256: over black, 200 * 64 / 256 = 50 and 100 * 64 / 256 = 25.
    blendBox(*frame, 3, 4, 0, 0, 64, {200, 100, 100});
    EXPECT_EQ(frame->at(3, 4), packColour(50, 25, 25));
    EXPECT_EQ(frame->at(4, 4), 0u);

    frame->pixels.fill(0);
    // Covers columns 100 to 108 and rows 200 to 219, that is (8 + 1) * (19 + 1) = 180 pixels.
    blendBox(*frame, 100, 200, 8, 19, 125, {255, 255, 255});
    int lit = 0;
    for (uint32_t p : frame->pixels)
        lit += p != 0;
    EXPECT_EQ(lit, 9 * 20);
    EXPECT_NE(frame->at(108, 219), 0u);
    EXPECT_EQ(frame->at(109, 219), 0u);
}

TEST(BlendBoxTest, EachChannelIsFlooredWeightedMean)
{
    auto frame = std::make_unique<FrameBuffer>();
    frame->at(0, 0) = packColour(255, 1, 128);
    blendBox(*frame, 0, 0, 0, 0, 100, {7, 250, 33});
    // Blue shows the rounding rule: (33 * 100 + 128 * 156) / 256 is 90.89 and has to come out as
    // 90.
    auto channel = [](int s, int d) { return (s * 100 + d * 156) / 256; };
    EXPECT_EQ(frame->at(0, 0), packColour(channel(7, 255), channel(250, 1), channel(33, 128)));
}

TEST(BlendBoxTest, WideBoxesMatchTheChannelFormulaForEveryWeight)
{
    auto frame = std::make_unique<FrameBuffer>();
    uint32_t seed = 12345;
    for (uint32_t& p : frame->pixels) {
        // Unsigned arithmetic wraps at 32 bits, which is well defined, so the noise is the same on
        // each run.
        seed = seed * 1664525u + 1013904223u;
        p = seed;  // bits 24-31 set too: they must not leak into the result
    }
    auto before = std::make_unique<FrameBuffer>(*frame);
    const int red = 201, green = 13, blue = 77;
    for (int alpha : {1, 60, 64, 125, 127}) {
        // The rows differ, so each box blends over untouched noise and before still holds its true
        // background.
        const int y = alpha;  // a fresh row per weight
        // Spans columns 3 to 247, an odd count of 245 pixels, so code blending several pixels at
        // once would also have to get the leftover ones right.
        blendBox(*frame, 3, y, 244, 0, alpha, {red, green, blue});
        for (int x = 3; x <= 247; ++x) {
            const uint32_t d = before->at(x, y);
            // The mask drops the higher bits that the shifts below leave in place, so the top byte
            // never enters the expected colour.
            auto channel = [alpha](int s, uint32_t dc) { return int((s * alpha + int(dc & 0xFF) * (256 - alpha)) / 256); };
            const uint32_t expected = packColour(channel(red, d >> 16), channel(green, d >> 8), channel(blue, d));
            ASSERT_EQ(frame->at(x, y), expected) << "alpha " << alpha << " x " << x;
        }
        EXPECT_EQ(frame->at(2, y), before->at(2, y));
        EXPECT_EQ(frame->at(248, y), before->at(248, y));
    }
}

TEST(DrawRuleTest, StylesAndExtent)
{
    struct Case {
        int style;
        int lastColumn;  // -1: nothing drawn
        uint32_t centre;
        uint32_t edge;
    };
    // Styles 1, 4 and 7 cover exactly the width, 20 + 750 - 1 = 769, while the rainbow of style 8
    // includes its end column 770. Styles 0 and 9 draw nothing.
    const Case cases[] = {
        {0, -1, 0, 0},
        {9, -1, 0, 0},
        {1, 769, 0xFFFFFF, 0x888888},
        {4, 769, 0x0000FF, 0x000088},
        {7, 769, 0xFF00FF, 0x880088},
        {8, 770, packColour(125, 227, 202), packColour(65, 117, 105)},
    };
    for (const Case& c : cases) {
        auto frame = std::make_unique<FrameBuffer>();
        RainbowColours rainbow;
        drawRule(*frame, rainbow, 300, 20, 750, c.style, 0.0);
        if (c.lastColumn < 0) {
            EXPECT_EQ(changedPixels(FrameBuffer{}, *frame), 0) << "style " << c.style;
            continue;
        }
        EXPECT_EQ(frame->at(20, 300), c.centre) << "style " << c.style;
        EXPECT_EQ(frame->at(20, 299), c.edge) << "style " << c.style;
        EXPECT_EQ(frame->at(20, 301), c.edge) << "style " << c.style;
        EXPECT_NE(frame->at(c.lastColumn, 300), 0u) << "style " << c.style;
        EXPECT_EQ(frame->at(c.lastColumn + 1, 300), 0u) << "style " << c.style;
        EXPECT_EQ(frame->at(19, 300), 0u) << "style " << c.style;
        // A rule is three rows high: 3 * 750 = 2250 pixels for a plain style and 3 * 751 = 2253
        // for the rainbow.
        EXPECT_EQ(changedPixels(FrameBuffer{}, *frame), 3 * (c.lastColumn - 19)) << "style " << c.style;
    }
}

TEST(DrawRuleTest, RainbowSlidesWithPhase)
{
    auto a = std::make_unique<FrameBuffer>();
    auto b = std::make_unique<FrameBuffer>();
    RainbowColours rainbow;
    drawRule(*a, rainbow, 100, 0, 100, 8, 10.0);
    // Uses the same RainbowColours at another phase, so colours kept from phase 10 must not be
    // reused here.
    drawRule(*b, rainbow, 100, 0, 100, 8, 5.0);
    // Offset i at phase 10 equals offset i + 5 at phase 5.
    for (int i = 0; i <= 95; ++i)
        EXPECT_EQ(a->at(i, 100), b->at(i + 5, 100)) << i;
}

// Rules of one frame share the colours worked out for its phase: a long rule after a short
// one draws what it would draw alone, and so does a short one after a long one.
TEST(DrawRuleTest, SharedRainbowColoursMatchFreshOnes)
{
    // Draws the long rule first, so the shorter one finds its offsets already worked out. The
    // shared run below has to extend its colours from offset 200 to 600 instead.
    auto alone = std::make_unique<FrameBuffer>();
    RainbowColours fresh;
    drawRule(*alone, fresh, 100, 10, 600, 8, 42.5);
    drawRule(*alone, fresh, 200, 30, 300, 8, 42.5);

    auto shared = std::make_unique<FrameBuffer>();
    RainbowColours rainbow;
    drawRule(*shared, rainbow, 300, 0, 200, 8, 42.5);  // fills offsets 0..200 first
    drawRule(*shared, rainbow, 100, 10, 600, 8, 42.5);
    drawRule(*shared, rainbow, 200, 30, 300, 8, 42.5);
    // Checks the edge rows as well as the centres, and leaves out row 300, which only the shared
    // frame has.
    for (int y : {99, 100, 101, 199, 200, 201})
        for (int x = 0; x < kFrameWidth; ++x)
            ASSERT_EQ(shared->at(x, y), alone->at(x, y)) << x << ", " << y;
}

TEST(DrawRampBandTest, RampPeaksAndClipsBelowFrame)
{
    auto frame = std::make_unique<FrameBuffer>();
    // The blue value grows by 3 per row to 16 * 3 = 48 at row 315, then falls by 3 per row, 45 at
    // row 316, and is back to 0 at row 331.
    drawRampBand(*frame, 3, 300);
    EXPECT_EQ(frame->at(0, 300), 3u);
    EXPECT_EQ(frame->at(799, 315), 48u);
    EXPECT_EQ(frame->at(400, 316), 45u);
    EXPECT_EQ(frame->at(400, 331), 0u);

    auto low = std::make_unique<FrameBuffer>();
    // Only rows 590 to 599 exist for this band. The rest has to be dropped, or it would be written
    // past the end of the pixels.
    drawRampBand(*low, 1, 590);
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(low->at(0, 590 + r), static_cast<uint32_t>(r + 1));
}

TEST(SkinBackgroundTest, ComposeConvertsThroughPalettesAndCopySelectsSkin)
{
    auto skins = std::make_unique<Skins>();
    for (int s = 1; s <= 2; ++s) {
        // Index 0 maps to black in both palettes, so the single pixel with index 7 is the one that
        // can show. Its colour differs per skin and so reveals which palette was used.
        skins->image[s].indexImage.assign(kFramePixels, 0);
        skins->image[s].palette[0] = 0x000000;
        skins->image[s].palette[7] = s == 1 ? 0x112233u : 0x445566u;
        skins->image[s].indexImage[2 * kFrameWidth + 3] = 7;
    }
    // Moves the lit source pixel from column 3, row 2 to column 5, row 7 in both backgrounds.
    composeSkinBackgrounds(*skins, 3, 2, 0, 0, 5, 7);
    EXPECT_EQ(skins->background[1].at(5, 7), 0x112233u);
    EXPECT_EQ(skins->background[2].at(5, 7), 0x445566u);
    EXPECT_EQ(changedPixels(FrameBuffer{}, skins->background[1]), 1);

    auto frame = std::make_unique<FrameBuffer>();
    // Skin 1 selects the first background; 2 and the out-of-range values 0 and 3 select the
    // second.
    for (int skin : {1, 2, 0, 3}) {
        copySkinBackground(*frame, *skins, skin);
        EXPECT_EQ(frame->at(5, 7), skin == 1 ? 0x112233u : 0x445566u) << "skin " << skin;
    }
}

}  // namespace
}  // namespace quarnex

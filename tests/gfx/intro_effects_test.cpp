/*
 * Checks the intro's effects: background, noise fades, sine bands, wave and colour tables, and
 * stars. An IntroScreen draws into the fixture's frame and takes random values from a Random, so a
 * test calls one effect and reads the frame or the tables it filled. Time comes in as a phase or
 * step argument, or from a VirtualClock in the fades, which makes the results repeatable. Where
 * rows must be shown to be painted or left alone, the frame is filled with a marker first.
 */
#include "gfx/gfx.h"
#include "tests/gfx/intro_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarnex {
namespace {

constexpr uint32_t kSentinel = 0x123456;

class IntroEffectsTest : public ::testing::Test {
protected:
    // intro is built from frame and random, so it must be declared after them: members are created
    // in this order and destroyed in reverse.
    std::unique_ptr<FrameBuffer> frame = std::make_unique<FrameBuffer>();
    Random random;
    std::unique_ptr<IntroScreen> intro = std::make_unique<IntroScreen>(*frame, random);

    bool rowIs(int y, uint32_t value) const
    {
        for (int x = 0; x < kFrameWidth; ++x)
            if (frame->at(x, y) != value)
                return false;
        return true;
    }
};

TEST_F(IntroEffectsTest, ClearIntroBackgroundRows)
{
    frame->pixels.fill(kSentinel);
    intro->clearIntroBackground();
    struct Case {
        int row;
        uint32_t value;
    };
    // The rows tested from 1 to 50 hold 3 * (51 - row) in the blue byte: 150 in row 1, 78 in row
    // 25, 3 in row 50. Row 0 and the rows tested from 51 on are black.
    const Case cases[] = {{0, 0}, {1, 150}, {2, 147}, {25, 78}, {49, 6}, {50, 3}, {51, 0}, {300, 0}, {599, 0}};
    for (const Case& c : cases)
        EXPECT_TRUE(rowIs(c.row, c.value)) << "row " << c.row;
}

TEST_F(IntroEffectsTest, NoiseFadesFillBandsOfRandomColoursForHalfASecond)
{
    struct Case {
        bool fine;
        int bandHeight;
    };
    for (const Case c : {Case{false, 10}, Case{true, 2}}) {
        VirtualClock clock;
        // Starting at 7 s instead of 0 shows that the fade times itself from its own start: it
        // ends at 7.5.
        clock.advance(7);
        testing::RecordingDisplay display(clock, 0);
        // A new generator for each case, so both start from the same numbers and their first
        // colour is known.
        Random fresh;
        IntroScreen fade(*frame, fresh);
        testing::runNoiseFade(fade, *frame, display, clock, c.fine);

        EXPECT_EQ(display.presented, 500) << "one frame per 1 ms sleep until 0.5 s have passed";
        EXPECT_GE(clock.timerSeconds(), 7.5);
        // The generator starts 41, 18467, 6334: rnd * 255 to the nearest gives (0, 144, 49).
        EXPECT_EQ(display.first->at(0, 0), 0x009031u);
        for (const FrameBuffer* shown : {display.first.get(), display.last.get()}) {
            int bands = 0;
            for (int y = 0; y < kFrameHeight; ++y) {
                const uint32_t colour = shown->at(0, y);
                for (int x = 0; x < kFrameWidth; ++x)
                    ASSERT_EQ(shown->at(x, y), colour) << "row " << y << " is one colour";
                if (y % c.bandHeight != 0)
                    ASSERT_EQ(colour, shown->at(0, y - 1)) << "row " << y << " belongs to the band above";
                else
                    bands += colour != shown->at(0, y == 0 ? 1 : y - 1) || y == 0;
            }
            // Two neighbouring bands may draw the same random colour and count as one; the 4
            // leaves room for that. With 600 rows the coarse fade has 60 bands and needs at least
            // 57.
            EXPECT_GT(bands, kFrameHeight / c.bandHeight - 4) << "neighbouring bands differ";
        }
        EXPECT_NE(display.first->pixels, display.last->pixels);
    }
}

TEST_F(IntroEffectsTest, SineBandsAtTheirPhaseRows)
{
    // Band tops of i = 7 (drawn last): nearest(s * 100 + 375) with step 14, nearest(s * -80 + 595)
    // with step 7, for s = sin((28 + phase) * 3.14 / 90).
    struct Case {
        double phase;
        int upperTop;
        int lowerTop;
        uint32_t row599;
    };
    // At phase 0, s = sin(28 * 3.14 / 90) is about 0.829, giving tops of 375 + 82.9, nearest 458,
    // and 595 - 66.3, nearest 529.
    const Case cases[] = {
        {0, 458, 529, 10},           // row 599 is row 26 of the i = 2 band at 573
        {45, 431, 550, kSentinel},   // no band reaches the last row
        {100.3, 278, 673, kSentinel},  // the low bands lie below the frame
    };
    for (const Case& c : cases) {
        frame->pixels.fill(kSentinel);
        intro->drawSineBands(c.phase);
        // A band's top row is one step bright and its row 15 sixteen steps: 16 * 14 = 224 in the
        // upper band, 16 * 7 = 112 in the lower.
        EXPECT_TRUE(rowIs(c.upperTop, 14)) << "phase " << c.phase;
        EXPECT_TRUE(rowIs(c.upperTop + 15, 16 * 14)) << "phase " << c.phase;
        if (c.lowerTop + 15 < kFrameHeight) {
            EXPECT_TRUE(rowIs(c.lowerTop + 15, 16 * 7)) << "phase " << c.phase;
        }
        EXPECT_TRUE(rowIs(kFrameHeight - 1, c.row599)) << "phase " << c.phase;
        // The sine is at least -1, so an upper band starts no higher than 375 - 100 = 275.
        EXPECT_TRUE(rowIs(274, kSentinel)) << "nothing above row 275";
    }
}

TEST_F(IntroEffectsTest, WaveTables)
{
    struct Case {
        double phase;
        int column;
        int top;
        int mirror;
    };
    const Case cases[] = {
        {0, 0, 310, 592},       {0, 1, 312, 591},       {0, 2, 312, 591},       {0, 399, 432, 530},
        {0, 800, 198, 634},     {1.7, 0, 300, 597},     {1.7, 400, 437, 528},   {123.456, 0, 456, 524},
        {123.456, 2, 454, 525}, {123.456, 399, 171, 648}, {123.456, 800, 350, 599},
    };
    for (const Case& c : cases) {
        intro->updateWaveTables(c.phase);
        EXPECT_EQ(intro->waveTopY[c.column], c.top) << "phase " << c.phase << " column " << c.column;
        EXPECT_EQ(intro->waveMirrorY[c.column], c.mirror) << "phase " << c.phase << " column " << c.column;
    }
    // A sweep over many phases checks the ranges; the mirrored wave may reach down to row 670,
    // below the last frame row, 599.
    for (double phase = 0; phase < 2000; phase += 3.7) {
        intro->updateWaveTables(phase);
        for (int x = 0; x < kWaveColumns; ++x) {
            ASSERT_GE(intro->waveTopY[x], 137);
            ASSERT_LE(intro->waveTopY[x], 483);
            ASSERT_GE(intro->waveMirrorY[x], 514);
            ASSERT_LE(intro->waveMirrorY[x], 670);
            // Column 0 stands alone; the pairs are 1 and 2, 3 and 4, and so on.
            if (x % 2 == 0 && x > 0) {
                ASSERT_EQ(intro->waveTopY[x], intro->waveTopY[x - 1]) << "columns move in pairs";
            }
        }
    }
}

TEST_F(IntroEffectsTest, ColourTables)
{
    struct Case {
        double phase;
        int row;
        uint32_t rainbow;
    };
    const Case cases[] = {{0, 0, 0x7DAACB}, {37.25, 300, 0xAF8355}, {1000.5, 630, 0x273F69}};
    for (const Case& c : cases) {
        intro->updateWaveTables(c.phase);
        EXPECT_EQ(intro->rainbowRows[c.row], c.rainbow) << "phase " << c.phase << " row " << c.row;
        EXPECT_EQ(intro->gradientRows[0], 0x96F7C8u) << "the gradient does not follow the phase";
        EXPECT_EQ(intro->gradientRows[100], 0xC84F40u);
        EXPECT_EQ(intro->gradientRows[630], 0x4F40B1u);
    }

    // The mirror colours fade from row 522 on, floored, and are black from row 588.
    struct MirrorCase {
        int row;
        uint32_t colour;
    };
    // Rows 521 and 522 enclose the start of the fade and 587 and 588 its end, where 587 still has
    // a trace of green.
    const MirrorCase mirror[] = {{0, 0x574094},   {521, 0x337286}, {522, 0x327283}, {560, 0x1A3D23},
                                 {586, 0x020301}, {587, 0x000100}, {588, 0},        {630, 0}};
    intro->updateWaveTables(77.7);
    for (const MirrorCase& c : mirror)
        EXPECT_EQ(intro->mirrorRows[c.row], c.colour) << "row " << c.row;
    for (int row = 588; row < kIntroColourRows; ++row)
        EXPECT_EQ(intro->mirrorRows[row], 0u) << "row " << row;
}

TEST_F(IntroEffectsTest, InitStarsTakesPositionsFromTheGenerator)
{
    intro->initStars();
    // First results 41 and 18467: x = rnd * 800, then y = rnd * 470 + 22.
    EXPECT_DOUBLE_EQ(intro->starX[1], 41.0 / 32768 * 800);
    EXPECT_DOUBLE_EQ(intro->starY[1], 18467.0 / 32768 * 470 + 22);
    // Stars are numbered from 1. The upper bounds are exclusive because the generator's fraction
    // stays below 1.
    for (int i = 1; i <= kIntroStars; ++i) {
        ASSERT_GE(intro->starX[i], 0);
        ASSERT_LT(intro->starX[i], 800);
        ASSERT_GE(intro->starY[i], 22);
        ASSERT_LT(intro->starY[i], 492);
    }
    EXPECT_EQ(intro->starX[0], 0) << "entry 0 unused";
}

TEST_F(IntroEffectsTest, StarsMoveByLayerAndDrawOnlyInsideTheEdges)
{
    struct Case {
        int star;
        double x;
        double introStep;
        bool drawn;
        double xAfter;
        uint32_t core;
        uint32_t ring;
    };
    // xAfter is x plus introStep times the layer's speed: star 201 goes from 799.5 to 801.3 and
    // comes back at 1.3.
    const Case cases[] = {
        {1, 100.5, 0, true, 100.5, 0x222222, 0x111111},       // the first frame moves nothing
        {1, 100.5, 10, true, 106.5, 0x222222, 0x111111},      // 0.6 * introStep
        {150, 100.5, 10, true, 112.5, 0x444444, 0x222222},    // 1.2 * introStep
        {300, 100.5, 10, true, 118.5, 0x999999, 0x444444},    // 1.8 * introStep
        {1, 4.99, 1, false, 5.59, 0, 0},                      // floor 4: hidden, still moving
        {1, 5.0, 0, true, 5.0, 0x222222, 0x111111},
        {250, 795.99, 0, true, 795.99, 0x999999, 0x444444},
        {250, 796.0, 2, false, 799.6, 0, 0},                  // floor 796: hidden
        {201, 799.5, 1, false, 1.3, 0, 0},                    // past 800: reappears at x - 800
        {101, 800.0, 0, false, 800.0, 0, 0},                  // exactly 800 does not wrap
    };
    for (const Case& c : cases) {
        // All stars are parked at (0, 0), left of the visible columns, so the star under test is
        // the only one that can draw.
        for (int i = 1; i <= kIntroStars; ++i)
            intro->starX[i] = intro->starY[i] = 0;
        intro->starX[c.star] = c.x;
        intro->starY[c.star] = 200.7;
        frame->pixels.fill(kSentinel);
        intro->moveStars(c.introStep);
        intro->drawStars();

        EXPECT_NEAR(intro->starX[c.star], c.xAfter, 1e-9) << "star " << c.star << " at " << c.x;
        EXPECT_EQ(intro->starY[c.star], 200.7) << "stars keep their row";
        int changed = 0;
        for (uint32_t p : frame->pixels)
            changed += p != kSentinel;
        if (!c.drawn) {
            EXPECT_EQ(changed, 0) << "star " << c.star << " at " << c.x;
            continue;
        }
        // The picture shows the star where it was before the step: from 100.5 with introStep 10 it
        // is drawn at column 100, although starX already reads 106.5. That is also why the star at
        // 4.99 stays hidden while it moves to 5.59.
        const int px = static_cast<int>(c.x);
        const int py = 200;
        // The 2 by 2 core and the 8 ring pixels make 12; a higher count would mean a stray write.
        EXPECT_EQ(changed, 12) << "star " << c.star << " at " << c.x;
        for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
            EXPECT_EQ(frame->at(px + dx, py + dy), c.core) << "star " << c.star;
        for (auto [dx, dy] : {std::pair{2, 0}, {2, 1}, {-1, 0}, {-1, 1}, {0, -1}, {1, -1}, {0, 2}, {1, 2}})
            EXPECT_EQ(frame->at(px + dx, py + dy), c.ring) << "star " << c.star;
        for (auto [dx, dy] : {std::pair{-1, -1}, {2, -1}, {-1, 2}, {2, 2}})
            EXPECT_EQ(frame->at(px + dx, py + dy), kSentinel) << "corners stay untouched";
    }
}

TEST_F(IntroEffectsTest, FirstFrameMovesNoStar)
{
    intro->initStars();
    const auto before = intro->starX;
    intro->moveStars(0);
    // A step of 0 must leave the doubles exactly equal, so the whole arrays are compared without a
    // tolerance.
    EXPECT_EQ(intro->starX, before);
}

}  // namespace
}  // namespace quarnex

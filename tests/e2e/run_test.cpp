// Whole runs of the magazine: start, intro, transition, reader, exit.
#include "tests/e2e/magazine_rig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarnex {
namespace {

// Compares the three colour bytes and ignores the top one. An empty span also counts as black.
bool isBlack(std::span<const uint32_t> pixels)
{
    return std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0; });
}

TEST(MagazineRunTest, EscapeLeavesIntroThenEscapeEndsReaderWithStatusZero)
{
    MagazineRig rig("150 key-down escape\n151 key-up escape\n"
                    "600 key-down escape\n601 key-up escape\n");
    EXPECT_EQ(rig.run(), 0);
    // The second press ended the reader: the run lasted until it and not much longer.
    EXPECT_GT(rig.display.frameCount(), 600);
    // Escape goes down at frame 600, so the run may last fewer than 10 frames beyond it.
    EXPECT_LT(rig.display.frameCount(), 610);
    // A phase above zero shows that the reader, and likewise the intro below, really ran.
    EXPECT_GT(rig.driver().readerPhase, 0.0);
    EXPECT_GT(rig.driver().introPhase, 0.0);
    EXPECT_EQ(rig.reader().tickerIndex, 1);
    EXPECT_TRUE(rig.errors.empty());
}

TEST(MagazineRunTest, EscapeHeldThroughTheTransitionDoesNotEndTheReader)
{
    // The press at 150 leaves the intro and is still held when the reader starts. Only the new
    // press at 800, after the release at 700, may end the run.
    MagazineRig rig("150 key-down escape\n700 key-up escape\n"
                    "800 key-down escape\n801 key-up escape\n");
    EXPECT_EQ(rig.run(), 0);
    EXPECT_GT(rig.display.frameCount(), 800);
    EXPECT_LT(rig.display.frameCount(), 810);
}

TEST(MagazineRunTest, LeftButtonEndsIntroWithoutRelease)
{
    // No left-up is scripted, so the press alone must end the intro.
    MagazineRig rig("150 left-down\n"
                    "600 key-down escape\n601 key-up escape\n");
    EXPECT_EQ(rig.run(), 0);
    EXPECT_GT(rig.driver().readerPhase, 0.0);
    EXPECT_GT(rig.display.frameCount(), 600);
    EXPECT_LT(rig.display.frameCount(), 610);
}

TEST(MagazineRunTest, CloseRequestsDoNothing)
{
    // Two requests arrive before Escape leaves the intro and one after it. A run longer than 700
    // frames shows that none of them ended it.
    MagazineRig rig("100 close\n200 close\n201 key-down escape\n202 key-up escape\n"
                    "500 close\n"
                    "700 key-down escape\n701 key-up escape\n");
    EXPECT_EQ(rig.run(), 0);
    EXPECT_GT(rig.display.frameCount(), 700);
}

TEST(MagazineRunTest, ScreenStaysBlackWhileEscapeIsHeldFromBeforeStart)
{
    MagazineRig rig("start key-down escape\n"  // pressed before the program started
                    "30 key-up escape\n"
                    "200 key-down escape\n201 key-up escape\n"
                    "600 key-down escape\n601 key-up escape\n");
    // Frame 29 is the last one before the release at 30.
    for (int frame : {0, 15, 29})
        rig.display.requestFrame(frame);
    EXPECT_EQ(rig.run(), 0);
    for (int frame : {0, 15, 29})
        EXPECT_TRUE(isBlack(rig.display.frame(frame))) << frame;
    // Released at 30: the opening fades begin right after it.
    EXPECT_NE(rig.display.frameHash(32), rig.display.frameHash(31));
}

TEST(MagazineRunTest, DisplayThatCannotOpenEndsWithMinusOne)
{
    // Refuses to open, with 0 as the failure result; everything else, constructors included, comes
    // from HeadlessDisplay.
    class ClosedDisplay : public HeadlessDisplay {
    public:
        using HeadlessDisplay::HeadlessDisplay;
        int openDisplay(std::string_view, int, int) override { return 0; }
    };
    // Clock, keys and display are declared before the rig that is given the display, so they are
    // destroyed after it.
    VirtualClock clock;
    KeyStates keys;
    ClosedDisplay display(clock, keys);
    MagazineRig rig("", &display);
    EXPECT_EQ(rig.run(), -1);
    // Nothing may be presented once opening has failed.
    EXPECT_EQ(display.frameCount(), 0);
}

TEST(MagazineRunTest, SameScriptGivesSameFramesBitForBit)
{
    const std::string script = "150 key-down f3\n151 key-up f3\n"
                               "200 key-down escape\n201 key-up escape\n"
                               "500 mouse-move 300 300\n520 key-down down\n540 key-up down\n"
                               "560 wheel -2\n580 key-down f2\n581 key-up f2\n"
                               "650 key-down escape\n651 key-up escape\n";
    // Two separate rigs play the same script, so any state from outside the script would show up
    // as a difference.
    MagazineRig first(script);
    MagazineRig second(script);
    ASSERT_EQ(first.run(), 0);
    ASSERT_EQ(second.run(), 0);
    // Equal counts come first, so the loop below covers both runs completely and asks neither for
    // a frame it lacks.
    ASSERT_EQ(first.display.frameCount(), second.display.frameCount());
    for (int frame = 0; frame < first.display.frameCount(); ++frame)
        ASSERT_EQ(first.display.frameHash(frame), second.display.frameHash(frame)) << "frame " << frame;
    // Skin 2 proves that the F2 press reached the reader, so the compared frames include the
    // effect of input.
    EXPECT_EQ(first.reader().skin, 2);
}

}  // namespace
}  // namespace quarnex

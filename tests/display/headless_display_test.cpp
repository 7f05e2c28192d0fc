/*
 * Drives a headless display with scripted input and checks what comes out of each present.
 * ScriptedRun owns the virtual clock, the key states and the display; its draw() turns their
 * current state into a picture, and presentFrame() takes that picture, delivers the events due in
 * that frame and moves the clock on. Input delivered by present N therefore shows first in the
 * picture drawn for frame N + 1. The tests compare frame hashes, kept pixels, mouse and key
 * states, or written files.
 */
#include "display/frame_output.h"
#include "display/headless_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace quarnex {
namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 24;

std::vector<InputEvent> script(const char* text)
{
    std::vector<InputEvent> events;
    std::string error;
    EXPECT_TRUE(parseInputScript(text, events, error)) << error;
    return events;
}

// A small stand-in for the driver: the picture depends on the clock, the mouse and a key.
struct ScriptedRun {
    // The display changes clock and keys, which the tests read here, so both stand before it:
    // members are built in this order and destroyed in reverse.
    VirtualClock clock;
    KeyStates keys;
    HeadlessDisplay display;
    std::vector<uint32_t> frame = std::vector<uint32_t>(kWidth * kHeight);

    explicit ScriptedRun(const char* text) : display(clock, keys, script(text))
    {
        // With this clear, a close request or Escape in a script does not end the test process.
        display.setCloseOnEscape(0);
        EXPECT_EQ(display.openDisplay("test", kWidth, kHeight), 1);
    }

    void draw()
    {
        // Unsigned arithmetic may wrap here; each pixel is masked to 24 bits below. At 0.5 s the
        // factor is 300.
        const uint32_t base = static_cast<uint32_t>(clock.timerSeconds() * 600.0) * 0x010203u;
        const bool f3 = held(keys.keyState(kKeyF1 + 2));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                frame[y * kWidth + x] = (base + x * 7 + y * 131) & 0xFFFFFF;
        if (display.mouseX() < kWidth && display.mouseY() < kHeight)
            frame[display.mouseY() * kWidth + display.mouseX()] = display.mouseLeft() ? 0xFFFFFF : 0xFF0000;
        // Drawn last, so the F3 mark wins over a pointer at 0, 0.
        if (f3)
            frame[0] = 0x00FF00;
    }

    // Draws and presents the given number of frames. Hashes are asked for from frame 0 on, so they
    // belong to these frames only in the first call on a display; a frame that was not shown gives
    // an empty entry.
    std::vector<std::optional<uint64_t>> run(int frames)
    {
        std::vector<std::optional<uint64_t>> hashes;
        for (int i = 0; i < frames; ++i) {
            draw();
            EXPECT_EQ(display.presentFrame(frame.data()), 1);
            hashes.push_back(display.frameHash(i));
        }
        return hashes;
    }
};

TEST(HeadlessDisplayTest, SameScriptGivesTheSameFrames)
{
    // Frames 9 and 10 fall into the inactive stretch and have no hash; 16 frames run past the last
    // event.
    const char* text = "1 mouse-move 5 6\n2 left-down\n3 mouse-move 7 8\n4 left-up\n5 key-down f3\n7 key-up f3\n"
                       "8 wheel -2\n9 deactivate\n11 activate\n";
    ScriptedRun first(text);
    ScriptedRun second(text);
    const auto hashes = first.run(16);
    EXPECT_EQ(hashes, second.run(16));
    ASSERT_FALSE(first.display.lastFrame().empty());
    EXPECT_TRUE(std::equal(first.display.lastFrame().begin(), first.display.lastFrame().end(),
                           second.display.lastFrame().begin()));

    // The input shows in the frames: not all the same, and a run without input differs.
    ScriptedRun idle("");
    EXPECT_NE(hashes, idle.run(16));
    EXPECT_NE(hashes[1], hashes[2]);
}

TEST(HeadlessDisplayTest, EventsOfFrameNArriveInPresentNumberN)
{
    ScriptedRun run("2 left-down\n2 mouse-move 9 10\n3 key-down f3\n4 wheel -3\n5 wheel 1\n5 right-down\n6 key-up f3\n");
    // State after each present. Wheel notches add up: -3 in present 4 and 1 in present 5 leave -2.
    const struct {
        int left, x, y, wheel, right;
    } after[] = {
        {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 9, 10, 0, 0}, {1, 9, 10, 0, 0},
        {1, 9, 10, -3, 0}, {1, 9, 10, -2, 1}, {1, 9, 10, -2, 1},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(run.display.presentFrame(run.frame.data()), 1);
        EXPECT_EQ(run.display.frameCount(), i + 1);
        EXPECT_EQ(run.display.mouseLeft(), after[i].left);
        EXPECT_EQ(run.display.mouseX(), after[i].x);
        EXPECT_EQ(run.display.mouseY(), after[i].y);
        EXPECT_EQ(run.display.wheelCount(), after[i].wheel);
        EXPECT_EQ(run.display.mouseRight(), after[i].right);
        const uint16_t f3 = run.keys.keyState(kKeyF1 + 2);
        // 0x8000 says the key is down, bit 0 that it went down since the last query. The query
        // after present 3 uses bit 0 up, so presents 4 and 5 give 0x8000, and the release in
        // present 6 gives 0.
        EXPECT_EQ(f3, i == 3 ? 0x8001 : (i >= 4 && i < 6 ? 0x8000 : 0)) << std::hex << f3;
    }
}

// A tap inside one frame's pump: the button reads as pressed through that frame only, and a
// key tapped the same way reads as newly pressed once, like a press held over the frame.
TEST(HeadlessDisplayTest, ATapInsideOneFrameIsSeenForThatFrame)
{
    ScriptedRun run("1 left-down\n1 left-up\n1 key-down down\n1 key-up down\n1 key-down page-down\n"
                    "1 key-up page-down\n3 key-down f5\n3 key-up f5\n");
    const struct {
        int left;
        uint16_t down, pageDown, f5;
    } after[] = {
        {0, 0, 0, 0},
        {1, 0x8001, 0x8001, 0},
        {0, 0, 0, 0},
        {0, 0, 0, 0x8001},
        {0, 0, 0, 0},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        run.display.presentFrame(run.frame.data());
        EXPECT_EQ(run.display.mouseLeft(), after[i].left);
        EXPECT_EQ(run.keys.keyState(kKeyDown), after[i].down);
        EXPECT_EQ(run.keys.keyState(kKeyPageDown), after[i].pageDown);
        EXPECT_EQ(run.keys.keyState(kKeyF1 + 4), after[i].f5);
    }
}

// A tap inside one pump that nothing queries in the frame after it is a press gone by, as
// for a key let go a frame later: it went down (bit 0), but it is not down now.
TEST(HeadlessDisplayTest, ATapNotQueriedInItsFrameIsNoNewPress)
{
    ScriptedRun run("1 key-down home\n1 key-up home\n");
    // The tap comes in present 1, but the first query follows present 2, one frame too late for
    // 0x8000.
    for (int i = 0; i < 3; ++i)
        run.display.presentFrame(run.frame.data());
    EXPECT_EQ(run.keys.keyState(kKeyHome), 0x0001);
}

TEST(HeadlessDisplayTest, PointerIsClampedToTheFrame)
{
    // On 32 x 24 pixels, -5, 700 becomes 0, 23 and 40, -1 becomes 31, 0.
    ScriptedRun run("0 mouse-move -5 700\n1 mouse-move 40 -1\n");
    run.display.presentFrame(run.frame.data());
    EXPECT_EQ(run.display.mouseX(), 0);
    EXPECT_EQ(run.display.mouseY(), kHeight - 1);
    run.display.presentFrame(run.frame.data());
    EXPECT_EQ(run.display.mouseX(), kWidth - 1);
    EXPECT_EQ(run.display.mouseY(), 0);
}

TEST(HeadlessDisplayTest, InactiveDisplayPresentsNothingButTheClockRuns)
{
    ScriptedRun run("1 deactivate\n3 activate\n");
    run.display.setFrameTime(0.02);
    run.draw();
    run.display.presentFrame(run.frame.data());
    // A copy, since draw() overwrites run.frame while the display must still hold frame 0.
    const std::vector<uint32_t> frame0 = run.frame;
    for (int i = 1; i < 3; ++i) {
        run.draw();
        EXPECT_EQ(run.display.presentFrame(run.frame.data()), 1);
        EXPECT_FALSE(run.display.frameHash(i).has_value());
        EXPECT_TRUE(std::equal(frame0.begin(), frame0.end(), run.display.lastFrame().begin()));
    }
    run.draw();
    run.display.presentFrame(run.frame.data());
    EXPECT_EQ(run.display.frameHash(3), hashFrame(run.frame.data(), kWidth, kHeight));
    EXPECT_TRUE(std::equal(run.frame.begin(), run.frame.end(), run.display.lastFrame().begin()));
    // Four presents, two of them inactive, each add 0.02 s: 0.08 s in all.
    EXPECT_DOUBLE_EQ(run.clock.timerSeconds(), 4 * 0.02);
    EXPECT_FALSE(run.display.frameHash(4).has_value());
    EXPECT_FALSE(run.display.frameHash(-1).has_value());
}

TEST(HeadlessDisplayTest, CloseRequestWithCloseOnEscapeClearIsSwallowed)
{
    ScriptedRun run("0 close\n1 key-down escape\n");
    run.run(3);
    EXPECT_EQ(run.display.frameCount(), 3);
    EXPECT_TRUE(run.display.frameHash(2).has_value());
}

// The run ends in a process of its own, which a page under node cannot start.
#if GTEST_HAS_DEATH_TEST
TEST(HeadlessDisplayDeathTest, EscapeWithCloseOnEscapeSetEndsTheRunWithStatusZero)
{
    // This style starts the test binary anew for the child instead of going on from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Escape arrives in the fourth present, so run(3) ends normally and run(1) does not return.
    // The $ ties the match to the end of stderr: a printed "not reached" would fail it.
    EXPECT_EXIT(
        {
            ScriptedRun run("3 key-down escape\n");
            run.display.setCloseOnEscape(1);
            run.run(3);
            std::fprintf(stderr, "three frames shown\n");
            run.run(1);
            std::fprintf(stderr, "not reached\n");
        },
        testing::ExitedWithCode(0), "three frames shown\n$");
}
#endif

TEST(HeadlessDisplayTest, RequestedFramesAreKeptAndWrittenAsPng)
{
    const std::string path = testing::TempDir() + "quarnex_headless_frame2.png";
    std::remove(path.c_str());
    VirtualClock clock;
    KeyStates keys;
    HeadlessDisplay display(clock, keys);
    display.requestFrame(2, path);  // before opening: sized when the display opens
    ASSERT_EQ(display.openDisplay("test", kWidth, kHeight), 1);
    display.requestFrame(4);
    EXPECT_TRUE(display.lastFrame().empty());
    std::vector<std::vector<uint32_t>> shown;
    for (int i = 0; i < 6; ++i) {
        // Each frame has a colour of its own: frame 2 is 0x000210, frame 4 is 0x000410.
        shown.emplace_back(kWidth * kHeight, 0x000100u * i + 0x10);
        display.presentFrame(shown.back().data());
    }
    for (const int n : {2, 4}) {
        ASSERT_EQ(display.frame(n).size(), shown[n].size());
        EXPECT_TRUE(std::equal(shown[n].begin(), shown[n].end(), display.frame(n).begin()));
    }
    // Frame 3 was neither requested nor the last one shown, so its pixels are not kept.
    EXPECT_TRUE(display.frame(3).empty());
    EXPECT_TRUE(std::equal(shown[5].begin(), shown[5].end(), display.lastFrame().begin()));

    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr) << "frame 2 was not written";
    std::fclose(file);
    std::remove(path.c_str());

    // Frame 5 was not requested but can be saved because it is the last one shown.
    EXPECT_TRUE(display.savePngOfFrame(5, path));
    std::remove(path.c_str());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(display.savePngOfFrame(3, path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), path + ": cannot write PNG: frame 3 was not captured\n");
}

TEST(HeadlessDisplayTest, PresentOutsideOpenAndCloseReturnsZero)
{
    VirtualClock clock;
    KeyStates keys;
    HeadlessDisplay display(clock, keys);
    const std::vector<uint32_t> frame(kWidth * kHeight);
    EXPECT_EQ(display.presentFrame(frame.data()), 0);
    ASSERT_EQ(display.openDisplay("test", kWidth, kHeight), 1);
    EXPECT_TRUE(display.active());
    EXPECT_EQ(display.presentFrame(frame.data()), 1);
    display.closeDisplay();
    EXPECT_EQ(display.presentFrame(frame.data()), 0);
    // The refused presents before opening and after closing do not count.
    EXPECT_EQ(display.frameCount(), 1);
    EXPECT_FALSE(display.lastFrame().empty()) << "captured frames outlive the display";
}

}  // namespace
}  // namespace quarnex

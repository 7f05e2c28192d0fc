/*
 * Feeds window messages by hand to the state that display backends share, then reads back the
 * mouse, focus, full screen, close request and options, without a real window. Messages go through
 * windowProcedure one at a time, and beginMessagePump marks where the next frame's batch starts.
 * Pointer positions are clamped by mouseMoveInFrame, which needs the frame size that openDisplay
 * stores. RecordingDisplay takes the place of a backend and reports closing both in a counter and
 * on standard error. Tests share no display, so nothing carries over from one to the next.
 */
#include "display/display_window.h"
#include "display/max_frame_side.h"
#include "platform/keys.h"

#include <cstddef>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace quarnex {
namespace {

// The common display state with a backend that only records closing.
class RecordingDisplay final : public DisplayWindow {
public:
    // Opens nothing: it passes on the answer of the shared size check, 1 for a size that was taken
    // and 0 for one that was refused.
    int openDisplay(std::string_view, int width, int height) override { return setFrameSize(width, height); }
    int presentFrame(const uint32_t*) override { return 1; }
    void closeDisplay() override
    {
        // The death test runs the closing in a child process, where the parent cannot read the
        // counter; this text is what it looks for.
        std::fprintf(stderr, "display closed\n");
        ++closes;
    }
    using DisplayWindow::beginMessagePump;
    using DisplayWindow::windowProcedure;
    using DisplayWindow::mouseMoveInFrame;
    int closes = 0;
    // The answer that switchFullScreen gives, so a test can play a backend that refuses to switch.
    bool canSwitch = true;

private:
    bool switchFullScreen(bool) override { return canSwitch; }
};

// The buttons are 1 while they count as pressed, otherwise 0. The wheel is a signed sum of
// notches, with down as negative.
struct MouseState {
    int x, y, left, right, wheel;
};

struct ProcedureCase {
    const char* name;
    std::vector<WindowMessage> messages;
    MouseState expected;
};

TEST(WindowProcedureTest, MessagesSetTheMouseState)
{
    // The size of a wheel delta does not matter, only its sign: -1 and -32768 count one down each
    // and 0 counts one up, which leaves -1. The two buttons differ: a left press and release in
    // one pump still reads 1, while the same pair on the right reads 0.
    const ProcedureCase cases[] = {
        {"nothing yet", {}, {0, 0, 0, 0, 0}},
        {"two wheel notches down, one up",
         {WindowMessage::wheel(-120), WindowMessage::wheel(-120), WindowMessage::wheel(120)},
         {0, 0, 0, 0, -1}},
        {"any negative delta is one notch down, zero counts up",
         {WindowMessage::wheel(-1), WindowMessage::wheel(-32768), WindowMessage::wheel(0)},
         {0, 0, 0, 0, -1}},
        {"move takes both halves unsigned", {WindowMessage::mouseMove(65535, 599)}, {65535, 599, 0, 0, 0}},
        {"last move wins", {WindowMessage::mouseMove(1, 2), WindowMessage::mouseMove(400, 300)}, {400, 300, 0, 0, 0}},
        {"left held", {WindowMessage::leftButton(true)}, {0, 0, 1, 0, 0}},
        {"left pressed and released in one pump: a press for that frame",
         {WindowMessage::leftButton(true), WindowMessage::leftButton(false)},
         {0, 0, 1, 0, 0}},
        {"right held, left untouched", {WindowMessage::rightButton(true)}, {0, 0, 0, 1, 0}},
        {"right released", {WindowMessage::rightButton(true), WindowMessage::rightButton(false)}, {0, 0, 0, 0, 0}},
        {"keys other than Escape are swallowed", {WindowMessage::keyDown(kKeyF1), WindowMessage::keyDown(0x41)},
         {0, 0, 0, 0, 0}},
    };
    for (const ProcedureCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDisplay display;
        // beginMessagePump is not called, so the messages of a case all belong to one pump.
        for (const WindowMessage& message : c.messages)
            display.windowProcedure(message);
        EXPECT_EQ(display.mouseX(), c.expected.x);
        EXPECT_EQ(display.mouseY(), c.expected.y);
        EXPECT_EQ(display.mouseLeft(), c.expected.left);
        EXPECT_EQ(display.mouseRight(), c.expected.right);
        EXPECT_EQ(display.wheelCount(), c.expected.wheel);
        // Close on Escape is still set here, so this also shows that other keys do not trigger it.
        EXPECT_EQ(display.closes, 0);
    }
}

// A tap shorter than a frame (touchpads send such pairs) is a press for the frame after its
// pump and no longer; a press held on stays a press.
TEST(WindowProcedureTest, ATapWithinOnePumpLastsOneFrame)
{
    // Each inner list holds the messages of one pump, and an empty list is a frame in which
    // nothing arrived. left has one entry for each pump.
    const struct {
        const char* name;
        std::vector<std::vector<WindowMessage>> pumps;
        std::vector<int> left;  // after each pump
    } cases[] = {
        {"tap", {{WindowMessage::leftButton(true), WindowMessage::leftButton(false)}, {}}, {1, 0}},
        {"press, release in the next pump", {{WindowMessage::leftButton(true)}, {WindowMessage::leftButton(false)}, {}},
         {1, 0, 0}},
        {"press held", {{WindowMessage::leftButton(true)}, {}, {}}, {1, 1, 1}},
        {"two taps in a row", {{WindowMessage::leftButton(true), WindowMessage::leftButton(false)},
                               {WindowMessage::leftButton(true), WindowMessage::leftButton(false)}, {}},
         {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDisplay display;
        for (size_t pump = 0; pump < c.pumps.size(); ++pump) {
            // Has to come before the messages of its pump, since it is what ends a tap kept from
            // the pump before. For the single tap, pump 0 gives 1 although the release has
            // arrived, and pump 1 starts without messages and gives 0.
            display.beginMessagePump();
            for (const WindowMessage& message : c.pumps[pump])
                display.windowProcedure(message);
            EXPECT_EQ(display.mouseLeft(), c.left[pump]) << "after pump " << pump;
        }
    }
}

// A new display counts as inactive until the first activation message.
TEST(WindowProcedureTest, ActivationFollowsTheMessages)
{
    RecordingDisplay display;
    EXPECT_FALSE(display.active());
    display.windowProcedure(WindowMessage::activate(true));
    EXPECT_TRUE(display.active());
    display.windowProcedure(WindowMessage::activate(false));
    EXPECT_FALSE(display.active());
}

TEST(WindowProcedureTest, CloseRequestsAreSwallowedWithCloseOnEscapeClear)
{
    RecordingDisplay display;
    // With the default setting, either message below would end the test process.
    display.setCloseOnEscape(0);
    display.windowProcedure(WindowMessage::keyDown(kKeyEscape));
    display.windowProcedure(WindowMessage::close());
    EXPECT_EQ(display.closes, 0);
}

// In full screen the close command stays swallowed; in a window it is kept for the driver,
// which ends the magazine. Escape is never a close request with the flag clear.
TEST(WindowProcedureTest, CloseCommandInAWindowIsKeptForTheDriver)
{
    RecordingDisplay display;
    display.setCloseOnEscape(0);
    // A new display starts in a window, so the first toggle leads to full screen.
    display.windowProcedure(WindowMessage::toggleFullScreen());
    ASSERT_TRUE(display.fullScreenNow());
    display.windowProcedure(WindowMessage::close());
    display.windowProcedure(WindowMessage::keyDown(kKeyEscape));
    // One check covers both the close command and Escape, as neither may leave a request behind in
    // full screen.
    EXPECT_FALSE(display.closeRequested());
    display.windowProcedure(WindowMessage::toggleFullScreen());
    ASSERT_FALSE(display.fullScreenNow());
    // Escape is tried before the close command, because once a request is recorded the flag could
    // no longer show that Escape made none.
    display.windowProcedure(WindowMessage::keyDown(kKeyEscape));
    EXPECT_FALSE(display.closeRequested());
    display.windowProcedure(WindowMessage::close());
    EXPECT_TRUE(display.closeRequested());
    // The request is only noted; closing the display is left to whoever reads it.
    EXPECT_EQ(display.closes, 0);
}

TEST(WindowProcedureTest, AltEnterNeedsABackendThatCanSwitch)
{
    RecordingDisplay display;
    display.canSwitch = false;
    display.windowProcedure(WindowMessage::toggleFullScreen());
    // A refused switch must leave the state alone. Had it changed anyway, the second toggle would
    // lead back to the window and the last check would fail.
    EXPECT_FALSE(display.fullScreenNow());
    display.canSwitch = true;
    display.windowProcedure(WindowMessage::toggleFullScreen());
    EXPECT_TRUE(display.fullScreenNow());
}

// The run ends in a process of its own, which a page under node cannot start.
#if GTEST_HAS_DEATH_TEST
TEST(WindowProcedureDeathTest, CloseRequestClosesAndEndsWithStatusZero)
{
    // In this style the child starts the test program afresh and runs only this test, instead of
    // going on from a fork, which is unreliable once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const WindowMessage& request : {WindowMessage::keyDown(kKeyEscape), WindowMessage::close()}) {
        // The block runs in the child, so the display is made there with close on Escape at its
        // default of set. The test fails if windowProcedure returns, if the status is not 0, or if
        // the text of closeDisplay is missing.
        EXPECT_EXIT(
            {
                RecordingDisplay display;
                display.windowProcedure(request);
            },
            testing::ExitedWithCode(0), "display closed");
    }
}
#endif

TEST(WindowProcedureTest, PointerOutsideTheFrameIsClamped)
{
    RecordingDisplay display;
    // The clamp needs a frame size: 800 x 600 allows x from 0 to 799 and y from 0 to 599.
    ASSERT_EQ(display.openDisplay("t", 800, 600), 1);
    // -70000 and 100000 do not fit into 16 bits, so the clamp has to come before the narrowing.
    // Cut down first, -70000 would become 61072 and end at the right edge, 799, instead of at 0.
    const struct {
        int x, y;
        uint16_t expectedX, expectedY;
    } cases[] = {
        {-1, -40, 0, 0}, {-70000, 300, 0, 300}, {800, 600, 799, 599}, {100000, 5, 799, 5}, {123, 456, 123, 456},
    };
    for (const auto& c : cases) {
        const WindowMessage message = display.mouseMoveInFrame(c.x, c.y);
        EXPECT_EQ(message.x, c.expectedX) << c.x;
        EXPECT_EQ(message.y, c.expectedY) << c.y;
    }
}

TEST(DisplayOptionsTest, DefaultsAreWindowedWithFrameAndCloseOnEscape)
{
    RecordingDisplay display;
    EXPECT_FALSE(display.options().ask);
    EXPECT_TRUE(display.options().windowed);
    EXPECT_FALSE(display.options().borderless);
    EXPECT_TRUE(display.options().closeOnEscape);
}

TEST(DisplayOptionsTest, OptionsAreStored)
{
    RecordingDisplay display;
    // The arguments are ask, question, windowed and borderless. The carriage return in the
    // question is kept as it is.
    display.setDisplayOptions(0, "QUARNEX PREVIEW\rFULL SCREEN?", 0, 1);
    EXPECT_FALSE(display.options().ask);
    EXPECT_EQ(display.options().question, "QUARNEX PREVIEW\rFULL SCREEN?");
    EXPECT_FALSE(display.options().windowed);
    EXPECT_TRUE(display.options().borderless);
    display.setCloseOnEscape(0);
    EXPECT_FALSE(display.options().closeOnEscape);
}

TEST(DisplayOptionsTest, AskIgnoresTheWindowedArgument)
{
    RecordingDisplay display;
    // Moves windowed away from its default of true, so that a true after the next call could only
    // come from the argument that should be ignored.
    display.setDisplayOptions(0, "q", 0, 0);
    display.setDisplayOptions(1, "q", 1, 0);
    EXPECT_TRUE(display.options().ask);
    EXPECT_FALSE(display.options().windowed);
}

TEST(DisplayOptionsTest, EmptyQuestionAsksForFullscreenMode)
{
    RecordingDisplay display;
    display.setDisplayOptions(1, "", 0, 0);
    EXPECT_EQ(display.options().question, "Fullscreen Mode ?");
}

TEST(DisplayOptionsTest, FrameSizeOutsideTheLimitsIsRefused)
{
    // A zero width, a negative height and a side one above the limit: either side alone is enough
    // for a refusal.
    for (const auto& [width, height] : {std::pair{0, 600}, {800, -1}, {kMaxFrameSide + 1, 1}}) {
        RecordingDisplay display;
        testing::internal::CaptureStderr();
        EXPECT_EQ(display.openDisplay("t", width, height), 0);
        // Looks for two words only, so the rest of the message may change freely.
        EXPECT_NE(testing::internal::GetCapturedStderr().find("frame size"), std::string::npos);
    }
}

}  // namespace
}  // namespace quarnex

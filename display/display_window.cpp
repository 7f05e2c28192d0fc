// Display options, the window procedure and the mouse state shared by every backend.
#include "display/display_window.h"
#include "display/max_frame_side.h"
#include "platform/keys.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quarnex {

// Turns window messages into the display state that callers poll: activation, pointer, buttons,
// wheel count and close request. The factories fill in only the fields their message type uses,
// and windowProcedure applies one message at a time, consulting the stored options to decide
// whether Escape or a close command ends the process. The frame size must be stored before pointer
// positions are converted, because it sets the limits they are clamped to.
WindowMessage WindowMessage::activate(bool active)
{
    return {.type = WindowMessageType::kActivate, .active = active};
}

WindowMessage WindowMessage::keyDown(int key)
{
    return {.type = WindowMessageType::kKeyDown, .key = key};
}

WindowMessage WindowMessage::close()
{
    return {.type = WindowMessageType::kClose};
}

WindowMessage WindowMessage::mouseMove(uint16_t x, uint16_t y)
{
    return {.type = WindowMessageType::kMouseMove, .x = x, .y = y};
}

WindowMessage WindowMessage::leftButton(bool down)
{
    return {.type = down ? WindowMessageType::kLeftDown : WindowMessageType::kLeftUp};
}

WindowMessage WindowMessage::rightButton(bool down)
{
    return {.type = down ? WindowMessageType::kRightDown : WindowMessageType::kRightUp};
}

WindowMessage WindowMessage::wheel(int16_t delta)
{
    return {.type = WindowMessageType::kWheel, .wheelDelta = delta};
}

WindowMessage WindowMessage::toggleFullScreen()
{
    return {.type = WindowMessageType::kToggleFullScreen};
}

void DisplayWindow::setDisplayOptions(int ask, std::string_view question, int windowed, int borderless)
{
    options_.ask = ask != 0;
    // The default text comes from a fresh DisplayOptions, so an empty question also replaces a
    // custom one set earlier.
    options_.question = question.empty() ? DisplayOptions().question : std::string(question);
    // Reads the ask value just stored; when it is set, the previous windowed choice stays
    // untouched.
    if (!options_.ask)
        options_.windowed = windowed != 0;
    options_.borderless = borderless != 0;
}

void DisplayWindow::setCloseOnEscape(int flag)
{
    options_.closeOnEscape = flag != 0;
}

void DisplayWindow::windowProcedure(const WindowMessage& message)
{
    switch (message.type) {
    case WindowMessageType::kActivate:
        active_ = message.active;
        break;
    case WindowMessageType::kKeyDown:
        if (message.key == kKeyEscape && options_.closeOnEscape)
            closeAndExit();
        break;
    case WindowMessageType::kClose:
        if (options_.closeOnEscape)
            closeAndExit();
        else if (!fullScreenNow_)
            closeRequested_ = true;
        break;
    case WindowMessageType::kToggleFullScreen:
        // The flag flips only after the backend reports success. It is read again after the call,
        // so a switchFullScreen that set it itself would see it flipped back.
        if (switchFullScreen(!fullScreenNow_))
            fullScreenNow_ = !fullScreenNow_;
        break;
    case WindowMessageType::kMouseMove:
        mouseX_ = message.x;
        mouseY_ = message.y;
        break;
    case WindowMessageType::kLeftDown:
        mouseLeft_ = 1;
        leftPressedInPump_ = true;
        break;
    case WindowMessageType::kLeftUp:
        // leftPressedInPump_ stays set on purpose: after a press and release in one pump,
        // mouseLeft() still gives 1 until beginMessagePump clears it.
        mouseLeft_ = 0;
        break;
    case WindowMessageType::kRightDown:
        mouseRight_ = 1;
        break;
    case WindowMessageType::kRightUp:
        mouseRight_ = 0;
        break;
    case WindowMessageType::kWheel:
        // Counts messages, not distance: a delta of 240 adds 1, just as 120 does, and -120 takes 1
        // away. A delta of zero counts as positive.
        wheelCount_ += message.wheelDelta < 0 ? -1 : 1;
        break;
    }
}

void DisplayWindow::closeAndExit()
{
    // Has to be called here, because the exit below never reaches the backend's destructor.
    closeDisplay();
    // Like the system's process exit: no destructors run (an audio thread may still be
    // playing), but what was written to the standard streams is kept.
    std::fflush(nullptr);
    std::_Exit(0);
}

bool DisplayWindow::setFrameSize(int width, int height)
{
    // Checked before anything is stored, so a refused size leaves the previous one in place.
    if (width < 1 || height < 1 || width > kMaxFrameSide || height > kMaxFrameSide) {
        std::fprintf(stderr, "cannot open the display: frame size %d x %d is not 1..%d on each side\n",
                     width, height, kMaxFrameSide);
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

WindowMessage DisplayWindow::mouseMoveInFrame(int x, int y) const
{
    // Clamping comes before the narrowing cast, which would turn -5 into 65531. With a width of
    // 800, -5 becomes 0 and 900 becomes 799. The inner max keeps the upper bound at 0 while no
    // size is set, since std::clamp needs its bounds in order.
    return WindowMessage::mouseMove(static_cast<uint16_t>(std::clamp(x, 0, std::max(0, width_ - 1))),
                                    static_cast<uint16_t>(std::clamp(y, 0, std::max(0, height_ - 1))));
}

}  // namespace quarnex

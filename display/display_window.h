// The display window: shows the frame and reports the mouse. Backends: the headless display
// (display/headless_display.h), SDL2, Win32 and the browser (display_sdl.h, display_win32.h,
// display_web.h).
#pragma once

#include "display/window_message.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quarnex {

// How the next openDisplay opens the window, as setDisplayOptions and setCloseOnEscape set
// it. The magazine asks for a borderless full screen that Escape does not close; the rest is
// there for the backends and their tests.
struct DisplayOptions {
    bool ask = false;  // ask the question, and let the answer choose full screen or a window
    std::string question = "Fullscreen Mode ?";
    bool windowed = true;     // a window rather than full screen, when not asking
    bool borderless = false;  // a window without a frame
    bool closeOnEscape = true;
};

// Options, activation and mouse state are common to every backend and live here, together
// with the window procedure; a backend supplies opening, presenting and closing.
class DisplayWindow {
public:
    virtual ~DisplayWindow() = default;

    // Takes effect at the next openDisplay. With ask set the windowed argument is ignored:
    // the answer to the question decides. An empty question asks "Fullscreen Mode ?".
    void setDisplayOptions(int ask, std::string_view question, int windowed, int borderless);
    void setCloseOnEscape(int flag);
    // 1 on success, 0 on failure.
    virtual int openDisplay(std::string_view title, int width, int height) = 0;
    // Handles pending window messages, then shows the frame (width x height 0x00RRGGBB pixels);
    // the backends return when the next frame is due (FramePacer). 1, or 0 when the frame
    // could not be shown (drawing surface unavailable, display closed).
    virtual int presentFrame(const uint32_t* pixels) = 0;
    virtual void closeDisplay() = 0;

    virtual int mouseX() const { return mouseX_; }
    virtual int mouseY() const { return mouseY_; }
    // 1 while the left button is held, and also through the frame after a pump in which it
    // went down, even if it came up again in the same pump (a tap shorter than a frame).
    virtual int mouseLeft() const { return mouseLeft_ != 0 || leftPressedInPump_ ? 1 : 0; }
    virtual int mouseRight() const { return mouseRight_; }
    virtual int wheelCount() const { return wheelCount_; }

    // The window's close command was given while the frame was shown in a window.
    bool closeRequested() const { return closeRequested_; }
    // Whether the frame is shown full screen now (Alt+Enter changes it while open).
    bool fullScreenNow() const { return fullScreenNow_; }

    const DisplayOptions& options() const { return options_; }
    bool active() const { return active_; }
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    // Turns one message into display state; the backends hand it every message they take. A
    // close request (the close command, or Escape) with the close-on-Escape flag set closes the
    // display and ends the process with status 0. With the flag clear, Escape is swallowed, and
    // so is the close command in full screen; in a window the close command is recorded for the
    // driver (closeRequested), because a window that cannot be closed is a fault on a desktop.
    // Other keys are swallowed. Alt+Enter switches between full screen and a window where the
    // backend can.
    void windowProcedure(const WindowMessage& message);
    // Checks and stores the frame size for openDisplay; prints why on stderr and returns
    // false when it is not 1..kMaxFrameSide on each side.
    bool setFrameSize(int width, int height);
    void setActive(bool active) { active_ = active; }
    // Called by the backends as they start taking the window's messages for a frame: a press
    // seen in the previous pump has had its frame.
    void beginMessagePump() { leftPressedInPump_ = false; }
    void setFullScreenNow(bool fullScreen) { fullScreenNow_ = fullScreen; }
    // Switches to full screen or to a window; false when the backend cannot.
    virtual bool switchFullScreen(bool) { return false; }
    // A pointer position from the system (which may lie outside the frame, e.g. on the
    // letterbox bars) as a mouse-move message, clamped to the frame.
    WindowMessage mouseMoveInFrame(int x, int y) const;

private:
    [[noreturn]] void closeAndExit();

    DisplayOptions options_;
    bool active_ = false;
    bool fullScreenNow_ = false;
    bool closeRequested_ = false;
    int width_ = 0;
    int height_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
    int mouseLeft_ = 0;
    bool leftPressedInPump_ = false;
    int mouseRight_ = 0;
    int wheelCount_ = 0;
};

}  // namespace quarnex

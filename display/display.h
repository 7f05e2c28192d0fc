// The display window: shows the 800 x 600 frame and reports the mouse.
// Backends: SDL2 (the real window) and headless (tests and tools).
#pragma once

#include <cstdint>
#include <string_view>

namespace quarnex {

class DisplayWindow {
public:
    virtual ~DisplayWindow() = default;

    virtual void setDisplayOptions(int ask, std::string_view question, int windowed, int borderless) = 0;
    virtual void setCloseOnEscape(int flag) = 0;
    // 1 on success, 0 on failure.
    virtual int openDisplay(std::string_view title, int width, int height) = 0;
    // Handles pending window messages, then shows the frame (width x height 0x00RRGGBB pixels).
    virtual int presentFrame(const uint32_t* pixels) = 0;
    virtual void closeDisplay() = 0;

    virtual int mouseX() const = 0;
    virtual int mouseY() const = 0;
    virtual int mouseLeft() const = 0;
    virtual int mouseRight() const = 0;
    virtual int wheelCount() const = 0;
};

}  // namespace quarnex

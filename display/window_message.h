// The messages a display window's procedure takes.
#pragma once

#include <cstdint>

namespace quarnex {

enum class WindowMessageType {
    kActivate,   // active: the program gained (true) or lost (false) the foreground
    kKeyDown,    // key: virtual-key code
    kClose,      // the window's close command
    kMouseMove,  // x, y: pointer position in frame pixels
    kLeftDown,
    kLeftUp,
    kRightDown,
    kRightUp,
    kWheel,             // wheelDelta: positive when turned away from the user
    kToggleFullScreen,  // Alt+Enter: between full screen and a window
};

// One message as the window procedure receives it. The pointer position travels as two
// unsigned 16-bit halves, the wheel delta as a signed 16-bit value.
struct WindowMessage {
    WindowMessageType type = WindowMessageType::kMouseMove;
    uint16_t x = 0;
    uint16_t y = 0;
    int16_t wheelDelta = 0;
    int key = 0;
    bool active = false;

    static WindowMessage activate(bool active);
    static WindowMessage keyDown(int key);
    static WindowMessage close();
    static WindowMessage mouseMove(uint16_t x, uint16_t y);
    static WindowMessage leftButton(bool down);
    static WindowMessage rightButton(bool down);
    static WindowMessage wheel(int16_t delta);
    static WindowMessage toggleFullScreen();
};

}  // namespace quarnex

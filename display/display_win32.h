// The Win32 backend of the display window. Only the magazine program links it.
#pragma once

#include "display/display_settings.h"
#include "display/display_window.h"
#include "platform/clock.h"
#include "platform/keys.h"

#include <cstdint>
#include <memory>

namespace quarnex {

// The real window on Win32 and GDI: a borderless window covering the screen, or a resizable
// window (Alt+Enter switches), the frame scaled to the client area as settings.scale says,
// 4:3 kept, presented at the frame pacer's rate. Keys feed keys while the window has the focus.
std::unique_ptr<DisplayWindow> createWin32Display(KeyStates& keys, Clock& clock, const DisplaySettings& settings = {});

// One key message as the window receives it: the magazine's virtual key (0 for other keys;
// with NumLock off the keypad's navigation keys arrive as their dedicated twins), the physical
// key (scan code, plus 256 for the extended keys) and whether it is an auto-repeat.
struct Win32Key {
    int virtualKey = 0;
    int physicalKey = 0;
    bool repeat = false;
    bool altEnter = false;  // Enter (either) pressed with Alt: the full-screen switch
};

Win32Key win32KeyOf(bool systemKey, uintptr_t wParam, intptr_t lParam);

}  // namespace quarnex

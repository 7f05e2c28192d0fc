// The SDL backend of the display window. Only the magazine program links it.
#pragma once

#include "display/display.h"

#include <cstdint>
#include <memory>

namespace quarnex {

// The real window on SDL2: desktop full screen or a resizable window (Alt+Enter switches),
// the frame scaled to the drawable as settings.scale says, 4:3 kept, presented at the
// frame pacer's rate. Keys feed keys while the window has the focus.
std::unique_ptr<DisplayWindow> createSdlDisplay(KeyStates& keys, Clock& clock, const DisplaySettings& settings = {});

// The virtual key of an SDL key (keycode and scancode as SDL reports them): the magazine's
// keys, and with NumLock off the keypad's navigation keys as their dedicated twins; 0 for
// any other key.
int sdlVirtualKey(int32_t keycode, int scancode, bool numLock);

}  // namespace quarnex

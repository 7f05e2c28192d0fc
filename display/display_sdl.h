// The SDL backend of the display window. Only the magazine program links it.
#pragma once

#include "display/display.h"

#include <memory>

namespace quarnex {

// The real window on SDL2: desktop full screen with the frame scaled to fit (4:3 letterbox),
// or a centred window. Key events for the magazine's keys feed keys.
std::unique_ptr<DisplayWindow> createSdlDisplay(KeyStates& keys);

}  // namespace quarnex

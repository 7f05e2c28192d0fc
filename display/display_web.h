// The display window in a web browser: a 2D canvas of the page (web/quarnex.js).
#pragma once

#include "display/display_settings.h"
#include "display/display_window.h"
#include "platform/clock.h"
#include "platform/keys.h"

#include <memory>

namespace quarnex {

// The canvas window. Presenting shows the frame by the settings' scale rule at the screen's
// device pixels, handles the page's key, mouse and wheel events, yields to the browser until
// the next frame is due, and moves clock on to the page's time, so the sound devices that
// follow it play, in real time, what the players render.
std::unique_ptr<DisplayWindow> createWebDisplay(KeyStates& keys, VirtualClock& clock, const DisplaySettings& settings);

}  // namespace quarnex

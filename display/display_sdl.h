// The SDL backend of the display window. Only the magazine program links it.
#pragma once

#include "display/display_settings.h"
#include "display/display_window.h"
#include "platform/clock.h"
#include "platform/keys.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quarnex {

// The real window on SDL2: desktop full screen or a resizable window (Alt+Enter switches),
// the frame scaled to the drawable as settings.scale says, 4:3 kept, presented at the
// frame pacer's rate. Keys feed keys while the window has the focus.
std::unique_ptr<DisplayWindow> createSdlDisplay(KeyStates& keys, Clock& clock, const DisplaySettings& settings = {});

// How the SDL window presents: through a renderer's streaming texture, scaled by the graphics
// card, or scaled once by the FrameScaler into the window's own surface, which costs far less
// where a renderer would only emulate a graphics card in software.
enum class PresentPath {
    kTexture,
    kWindowSurface,
};

// What SDL says about the renderer it made for the window.
struct RendererReport {
    bool requested = false;         // SDL_RENDER_DRIVER names a renderer: it is used as asked
    bool hardwareReachable = true;  // the display server lets OpenGL reach a graphics card
    bool made = false;              // a renderer could be made at all
    bool accelerated = false;       // SDL's flag for it
    std::string name;               // SDL's name for it ("opengl", "software", ...)
    std::string glRenderer;         // an OpenGL renderer's GL_RENDERER text, empty for others
};

// The texture with a renderer on graphics hardware or one asked for by name; the window
// surface where no graphics card can be reached (then no renderer is made at all, sparing
// the rasteriser's start-up, memory and threads), without a renderer, with SDL's software
// renderer, or with an OpenGL that is a software rasteriser (llvmpipe, softpipe, swrast, ...).
PresentPath choosePresentPath(const RendererReport& report);

// The virtual key of an SDL key (keycode and scancode as SDL reports them): the magazine's
// keys, and with NumLock off the keypad's navigation keys as their dedicated twins; 0 for
// any other key.
int sdlVirtualKey(int32_t keycode, int scancode, bool numLock);

}  // namespace quarnex

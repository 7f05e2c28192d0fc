// What the SDL window asks the system itself: which of the magazine's keys are down right now
// (for keys already held when the window gets the focus), whether a window manager runs,
// whether OpenGL can reach a graphics card, whether other windows cover the window whole, and
// the memory behind a new window surface.
#pragma once

#include <SDL.h>

#include <functional>

struct _XDisplay;

namespace quarnex {

// The state of the keys that can carry one of the magazine's keys, read once. Besides what
// SDL knows, asks the X server where there is one: SDL reports no key that went down before
// the window had the focus.
class KeyboardSnapshot {
public:
    explicit KeyboardSnapshot(SDL_Window* window);

    bool down(int scancode) const;
    // Calls found(scancode, virtualKey) for every key of the magazine that is down.
    void forEachHeld(const std::function<void(int scancode, int virtualKey)>& found) const;

private:
    int sdlCount_ = 0;
    const Uint8* sdl_ = nullptr;
    _XDisplay* x11_ = nullptr;
    char keymap_[32] = {};
};

// Whether a window manager looks after the window (full screen, decorations, places). Only an
// X server can be without one.
bool windowManaged(SDL_Window* window);

// Whether OpenGL may run on a graphics card for the window: false on an X server without any
// direct-rendering extension (Xvfb, most remote desktops), where it is always software.
bool graphicsHardwareReachable(SDL_Window* window);

// Maps every page of a new window surface's pixels at once, ahead of the first frame written
// there: one call instead of a page fault per 4 KB (a 4K surface has 8100 pages). The picture
// is unchanged; where the system cannot, the first frame faults them in as before.
void mapSurfacePages(SDL_Surface* surface);

// Asks the X server to say when the window becomes fully covered by other windows and when
// part of it shows again (SDL says nothing of it); the answers come as SDL_SYSWMEVENT events.
// Does nothing on other video drivers.
void watchCovering(SDL_Window* window);

// What an event says of the watched window: kFullyCovered, kShowing, or kNoNews.
enum class Covering {
    kNoNews,
    kFullyCovered,
    kShowing,
};
Covering coveringIn(const SDL_Event& event);

}  // namespace quarnex

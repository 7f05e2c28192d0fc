/*
 * Answers questions about keys, window and surface that need more than SDL's portable calls,
 * mostly by asking the X server behind the window. On other video drivers the X queries are
 * skipped and a fallback answer is given. KeyboardSnapshot combines SDL's key state with the
 * server's and names held keys through sdlVirtualKey. coveringIn relies on watchCovering having
 * selected the visibility events it reads.
 */
#include "display/display_sdl.h"
#include "display/system_sdl.h"

#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace quarnex {

namespace {

// The physical keys that can carry one of the magazine's keys, with their X key symbols.
struct KeyPlace {
    SDL_Scancode scancode;
    KeySym keysym;
};

constexpr KeyPlace kKeyPlaces[] = {
    {SDL_SCANCODE_ESCAPE, XK_Escape}, {SDL_SCANCODE_UP, XK_Up},           {SDL_SCANCODE_DOWN, XK_Down},
    {SDL_SCANCODE_PAGEUP, XK_Prior},  {SDL_SCANCODE_PAGEDOWN, XK_Next},   {SDL_SCANCODE_HOME, XK_Home},
    {SDL_SCANCODE_END, XK_End},       {SDL_SCANCODE_F1, XK_F1},           {SDL_SCANCODE_F2, XK_F2},
    {SDL_SCANCODE_F3, XK_F3},         {SDL_SCANCODE_F4, XK_F4},           {SDL_SCANCODE_F5, XK_F5},
    {SDL_SCANCODE_F6, XK_F6},         {SDL_SCANCODE_F7, XK_F7},           {SDL_SCANCODE_F8, XK_F8},
    {SDL_SCANCODE_F9, XK_F9},         {SDL_SCANCODE_F10, XK_F10},         {SDL_SCANCODE_F11, XK_F11},
    {SDL_SCANCODE_F12, XK_F12},       {SDL_SCANCODE_KP_8, XK_KP_Up},      {SDL_SCANCODE_KP_2, XK_KP_Down},
    {SDL_SCANCODE_KP_9, XK_KP_Prior}, {SDL_SCANCODE_KP_3, XK_KP_Next},    {SDL_SCANCODE_KP_7, XK_KP_Home},
    {SDL_SCANCODE_KP_1, XK_KP_End},   {SDL_SCANCODE_M, XK_m},
};

// The window's X11 facts, or false on other video drivers.
bool x11InfoOf(SDL_Window* window, SDL_SysWMinfo& info)
{
    // SDL_GetWindowWMInfo fails unless the caller has filled in the version first.
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// The X server's connection of the window, or nullptr on other video drivers.
Display* x11DisplayOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    return x11InfoOf(window, info) ? info.info.x11.display : nullptr;
}

}  // namespace

// The keycode decides first, so the keyboard layout is respected. Keypad keys have keycodes of
// their own and are told by scancode, and only without Num Lock: keypad 8 is then kKeyUp,
// otherwise 0, which stands for no key of interest.
int sdlVirtualKey(int32_t keycode, int scancode, bool numLock)
{
    switch (keycode) {
    case SDLK_ESCAPE: return kKeyEscape;
    case SDLK_UP: return kKeyUp;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_PAGEUP: return kKeyPageUp;
    case SDLK_PAGEDOWN: return kKeyPageDown;
    case SDLK_HOME: return kKeyHome;
    case SDLK_END: return kKeyEnd;
    case SDLK_m: return kKeyM;
    default: break;
    }
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return kKeyF1 + (keycode - SDLK_F1);
    if (numLock)
        return 0;
    switch (scancode) {
    case SDL_SCANCODE_KP_8: return kKeyUp;
    case SDL_SCANCODE_KP_2: return kKeyDown;
    case SDL_SCANCODE_KP_9: return kKeyPageUp;
    case SDL_SCANCODE_KP_3: return kKeyPageDown;
    case SDL_SCANCODE_KP_7: return kKeyHome;
    case SDL_SCANCODE_KP_1: return kKeyEnd;
    default: return 0;
    }
}

// The X keymap is copied once here, while sdl_ points at SDL's own array, which changes as SDL
// handles events.
KeyboardSnapshot::KeyboardSnapshot(SDL_Window* window)
    : sdl_(SDL_GetKeyboardState(&sdlCount_)), x11_(x11DisplayOf(window))
{
    if (x11_ != nullptr)
        XQueryKeymap(x11_, keymap_);
}

// Either source is enough. The X server also knows of keys whose press never reached this window,
// but only those in kKeyPlaces can be looked up there.
bool KeyboardSnapshot::down(int scancode) const
{
    if (scancode >= 0 && scancode < sdlCount_ && sdl_[scancode] != 0)
        return true;
    if (x11_ == nullptr)
        return false;
    for (const KeyPlace& place : kKeyPlaces) {
        if (place.scancode != scancode)
            continue;
        const KeyCode code = XKeysymToKeycode(x11_, place.keysym);
        // The keymap has one bit per key code: code 9 is bit 1 of byte 1. Code 0 means that no key
        // carries the symbol.
        return code != 0 && (keymap_[code / 8] & (1 << (code % 8))) != 0;
    }
    return false;
}

// Reports physical keys, so the Up arrow and keypad 8 held together give kKeyUp twice, with
// different scancodes.
void KeyboardSnapshot::forEachHeld(const std::function<void(int scancode, int virtualKey)>& found) const
{
    const bool numLock = (SDL_GetModState() & KMOD_NUM) != 0;
    for (const KeyPlace& place : kKeyPlaces) {
        if (!down(place.scancode))
            continue;
        const int key = sdlVirtualKey(SDL_GetKeyFromScancode(place.scancode), place.scancode, numLock);
        if (key != 0)
            found(place.scancode, key);
    }
}

bool windowManaged(SDL_Window* window)
{
    Display* display = x11DisplayOf(window);
    if (display == nullptr)
        return true;
    // An EWMH window manager names its check window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // The atom is looked up without creating it; None means that no client has ever used the name.
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    // A missing property also returns Success, with type None and count 0, so the status alone
    // proves nothing.
    const bool managed = status == Success && type == XA_WINDOW && count == 1;
    if (data != nullptr)
        XFree(data);
    return managed;
}

bool graphicsHardwareReachable(SDL_Window* window)
{
    Display* display = x11DisplayOf(window);
    if (display == nullptr)
        return true;
    // OpenGL reaches a graphics card only through the server's direct-rendering extensions
    // (NVIDIA's own driver has one of its own); without them it is a software rasteriser.
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(display, extension, &opcode, &event, &error))
            return true;
    }
    return false;
}

// Has the kernel map the surface's pages in advance, so that the first writes to them do not each
// take a page fault.
void mapSurfacePages(SDL_Surface* surface)
{
#ifdef MADV_POPULATE_WRITE
    const long page = sysconf(_SC_PAGESIZE);
    if (surface == nullptr || surface->pixels == nullptr || page <= 0)
        return;
    const auto start = reinterpret_cast<uintptr_t>(surface->pixels);
    const uintptr_t end = start + static_cast<uintptr_t>(surface->pitch) * static_cast<uintptr_t>(surface->h);
    // madvise needs a page-aligned start: with 4096-byte pages, pixels at 0x5010 give 0x5000.
    const uintptr_t first = start - start % static_cast<uintptr_t>(page);
    // Writes nothing: only the page tables are filled, as the writes would fill them.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)surface;
#endif
}

void watchCovering(SDL_Window* window)
{
    SDL_SysWMinfo info;
    if (!x11InfoOf(window, info))
        return;
    // Added to the events SDL selected on its window: selecting replaces the whole mask.
    XWindowAttributes attributes;
    // Without the current mask, selecting would drop the events SDL relies on.
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0)
        return;
    // SDL leaves these events disabled by default and would not queue them.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    XSelectInput(info.info.x11.display, info.info.x11.window, attributes.your_event_mask | VisibilityChangeMask);
}

// A partly covered window counts as kShowing; kNoNews means that the event says nothing about
// covering.
Covering coveringIn(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return Covering::kNoNews;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != VisibilityNotify)
        return Covering::kNoNews;
    return x.xvisibility.state == VisibilityFullyObscured ? Covering::kFullyCovered : Covering::kShowing;
}

}  // namespace quarnex

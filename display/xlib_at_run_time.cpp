// The Xlib functions the SDL backend calls, for the portable program, which links no Xlib: each
// calls the same function of the Xlib SDL opened. They are reached only with SDL's X11 video
// driver running, so Xlib is always loaded by then.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Defines Xlib's own function names with C linkage, so calls to them bind here, and passes the
// arguments on unchanged through a pointer looked up by name. Each wrapper keeps its pointer in a
// local static, so the lookup runs on its first call only. A failed lookup ends the process, so no
// wrapper checks for null.
template <typename Function>
Function xlibFunction(Function, const char* name)
{
    // One handle per pointer type, as each instantiation has its own static; it is never closed,
    // so the kept pointers stay valid.
    static void* const xlib = dlopen("libX11.so.6", RTLD_LAZY);
    // Searching this handle finds Xlib's function, not the wrapper of the same name.
    void* const found = xlib != nullptr ? dlsym(xlib, name) : nullptr;
    if (found == nullptr) {
        std::fprintf(stderr, "quarnex: cannot find %s in libX11.so.6: %s\n", name, dlerror());
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}

}  // namespace

extern "C" {

Atom XInternAtom(Display* display, const char* name, Bool onlyIfExists)
{
    // The wrapper's own address only supplies the pointer type and is never called.
    static const auto function = xlibFunction(&XInternAtom, "XInternAtom");
    return function(display, name, onlyIfExists);
}

int XGetWindowProperty(Display* display, Window window, Atom property, long offset, long length, Bool remove,
                       Atom wanted, Atom* type, int* format, unsigned long* count, unsigned long* after,
                       unsigned char** data)
{
    static const auto function = xlibFunction(&XGetWindowProperty, "XGetWindowProperty");
    return function(display, window, property, offset, length, remove, wanted, type, format, count, after, data);
}

int XFree(void* data)
{
    // Memory that Xlib allocated, such as XGetWindowProperty's data, must go back to that same
    // Xlib.
    static const auto function = xlibFunction(&XFree, "XFree");
    return function(data);
}

Bool XQueryExtension(Display* display, const char* name, int* opcode, int* event, int* error)
{
    static const auto function = xlibFunction(&XQueryExtension, "XQueryExtension");
    return function(display, name, opcode, event, error);
}

int XQueryKeymap(Display* display, char keys[32])
{
    // The array parameter is a plain pointer, so Xlib fills the caller's 32 bytes directly.
    static const auto function = xlibFunction(&XQueryKeymap, "XQueryKeymap");
    return function(display, keys);
}

KeyCode XKeysymToKeycode(Display* display, KeySym keysym)
{
    static const auto function = xlibFunction(&XKeysymToKeycode, "XKeysymToKeycode");
    return function(display, keysym);
}

Status XGetWindowAttributes(Display* display, Window window, XWindowAttributes* attributes)
{
    static const auto function = xlibFunction(&XGetWindowAttributes, "XGetWindowAttributes");
    return function(display, window, attributes);
}

int XSelectInput(Display* display, Window window, long events)
{
    static const auto function = xlibFunction(&XSelectInput, "XSelectInput");
    return function(display, window, events);
}

}  // extern "C"

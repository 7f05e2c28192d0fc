// Loaded with LD_PRELOAD into the real magazine: writes the time of every frame it presents
// through SDL, by a renderer or into the window surface (one line of nanoseconds of the
// monotonic clock per present), to the file named by QUARNEX_PRESENT_LOG, so a test can count
// frames per second from outside the program.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int logFile()
{
    static const int file = [] {
        const char* path = std::getenv("QUARNEX_PRESENT_LOG");
        return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return file;
}

void logPresent()
{
    if (const int file = logFile(); file >= 0) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        char line[32];
        const int length = std::snprintf(line, sizeof line, "%lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
        if (length > 0 && write(file, line, static_cast<size_t>(length)) < 0)
            std::perror("present log");
    }
}

}  // namespace

extern "C" void SDL_RenderPresent(void* renderer)
{
    static const auto real = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    logPresent();
    real(renderer);
}

extern "C" int SDL_UpdateWindowSurface(void* window)
{
    static const auto real = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    logPresent();
    return real(window);
}

extern "C" int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count)
{
    static const auto real =
        reinterpret_cast<int (*)(void*, const void*, int)>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
    logPresent();
    return real(window, rects, count);
}

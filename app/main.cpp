// The magazine program: no arguments, no configuration; runs the shipped issue full screen.
#include "app/magazine.h"
#include "display/display_sdl.h"
#include "platform/platform_sdl.h"
#include "sid/sid.h"
#include "xm/xm.h"

#include <SDL.h>

int main(int, char**)
{
    using namespace quarnex;
    SystemClock clock;
    KeyStates keys;
    std::unique_ptr<DisplayWindow> display = createSdlDisplay(keys);
    SdlQueuedWaveOut sidDevice;
    SdlLoopingWaveOut xmDevice;
    SidPlayer sid(sidDevice, showSdlErrorBox);
    XmPlayer xm(xmDevice);
    int status = 0;
    {
        Magazine magazine({clock, keys, *display, sid, xm}, shippedIssue());
        status = magazine.run();
    }
    SDL_Quit();
    return status;
}

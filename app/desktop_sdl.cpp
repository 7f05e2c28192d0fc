// The magazine on the SDL backend: SDL window and keys, SDL audio devices, the steady clock.
#include "app/desktop.h"

#include "app/magazine.h"
#include "display/display_sdl.h"
#include "platform/platform_sdl.h"
#include "platform/program_file.h"
#include "sid/sid.h"
#include "xm/xm.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace quarnex {

int runDesktopHelper(int argc, char** argv)
{
    return runSdlErrorBoxProcess(argc, argv);
}

// A program on this desktop has its standard streams from the start.
void connectStandardStreams() {}

void showStartProblem(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    const bool desktop = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (desktop && !isatty(STDERR_FILENO))
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "QUARNEX", line.c_str(), nullptr);
}

OwnIssue ownCarriedIssue()
{
    const std::filesystem::path program = programFile();
    return {issue::readOwnCarriedIssue(program), program.string(), "program"};
}

int runOnDesktop(const IssueBundle& issue, const DisplaySettings& settings, int volume,
                 const BetweenFrames& betweenFrames)
{
    SystemClock clock;
    KeyStates keys;
    std::unique_ptr<DisplayWindow> display = createSdlDisplay(keys, clock, settings);
    // Outlives the players, which may show a box until they stop; a box still up ends with it.
    SdlErrorBoxes boxes;
    OutputGain gain(volume);
    const std::unique_ptr<QueuedWaveOut> sidDevice = createSdlQueuedWaveOut("the intro tunes", &gain);
    const std::unique_ptr<LoopingWaveOut> xmDevice = createSdlLoopingWaveOut("the reader's music", &gain);
    // A failing sound device shows its box once, not at every tune change.
    SidPlayer sid(*sidDevice, showAtMostOnce([&boxes](std::string_view text) { boxes.show(text); }));
    XmPlayer xm(*xmDevice);
    int status = 0;
    {
        Magazine magazine({clock, keys, *display, sid, xm}, issue);
        magazine.setFrameHook([&] {
            toggleMuteOnKey(keys, gain);
            if (betweenFrames)
                betweenFrames(magazine, clock.timerSeconds());
        });
        status = magazine.run();
    }
    SDL_Quit();
    return status;
}

}  // namespace quarnex

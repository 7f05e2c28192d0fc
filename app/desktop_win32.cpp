// The magazine on the Win32 backend: a GDI window with keys from its messages and the system's
// key state, waveOut for both streams, the performance-counter clock.
#include "app/desktop.h"

#include "app/magazine.h"
#include "display/display_win32.h"
#include "platform/platform_win32.h"
#include "platform/program_file.h"
#include "sid/sid.h"
#include "xm/xm.h"

#include <windows.h>

#include <cstdio>

namespace quarnex {

int runDesktopHelper(int, char**)
{
    return -1;
}

void connectStandardStreams()
{
    // A program without a console of its own writes into the console it was started from;
    // streams already redirected to a file or a pipe stay as they are.
    const auto unconnected = [](DWORD stream) {
        const HANDLE handle = GetStdHandle(stream);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    if (!unconnected(STD_OUTPUT_HANDLE) && !unconnected(STD_ERROR_HANDLE))
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (unconnected(STD_OUTPUT_HANDLE) || _fileno(stdout) < 0)
        std::freopen("CONOUT$", "w", stdout);
    if (unconnected(STD_ERROR_HANDLE) || _fileno(stderr) < 0)
        std::freopen("CONOUT$", "w", stderr);
}

void showStartProblem(const std::string& line)
{
    // Without a console or a redirection, standard error goes nowhere: a message box says it,
    // and the program waits for it, as nothing else runs yet.
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        MessageBoxA(nullptr, line.c_str(), "Error", MB_TASKMODAL);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

OwnIssue ownCarriedIssue()
{
    const std::filesystem::path program = programFile();
    return {issue::readOwnCarriedIssue(program), program.string(), "program"};
}

int runOnDesktop(const IssueBundle& issue, const DisplaySettings& settings, int volume,
                 const BetweenFrames& betweenFrames)
{
    Win32Clock clock;
    KeyStates keys;
    std::unique_ptr<DisplayWindow> display = createWin32Display(keys, clock, settings);
    // Outlives the players, which may show a box until they stop; a box still up ends with it.
    Win32ErrorBoxes boxes;
    OutputGain gain(volume);
    const std::unique_ptr<QueuedWaveOut> sidDevice = createWin32QueuedWaveOut(&gain);
    const std::unique_ptr<LoopingWaveOut> xmDevice = createWin32LoopingWaveOut(&gain);
    // A failing sound device shows its box once, not at every tune change.
    SidPlayer sid(*sidDevice, showAtMostOnce([&boxes](std::string_view text) { boxes.show(text); }));
    XmPlayer xm(*xmDevice);
    Magazine magazine({clock, keys, *display, sid, xm}, issue);
    magazine.setFrameHook([&] {
        toggleMuteOnKey(keys, gain);
        if (betweenFrames)
            betweenFrames(magazine, clock.timerSeconds());
    });
    return magazine.run();
}

}  // namespace quarnex

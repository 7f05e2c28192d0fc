// The magazine in a web browser: the canvas window and the page's keys, the open article as
// text and in the address, and the players on
// the headless sound devices, following a clock that the window moves on with the page's
// time; what the devices play goes to the page's audio output. One thread: everything runs
// in the window's present, which yields to the browser.
#include "app/desktop.h"

#include "app/magazine.h"
#include "app/web_page.h"
#include "display/display_web.h"
#include "platform/headless_wave_out.h"
#include "platform/platform_web.h"
#include "sid/sid.h"
#include "xm/xm.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace quarnex {
namespace {

// The page's end screen; the program's return is not seen by the page once it has slept.
EM_JS(void, qxEnded, (int status), { Module.qx.ended(status); });
// The size of the issue image and trailer the page carries (quarnex-tool pack --web), -1 when
// it carries none; qxCopyIssue copies them to out.
EM_JS(int, qxIssueSize, (), { return Module.qx.issueSize(); });
EM_JS(void, qxCopyIssue, (uint8_t * out), { Module.qx.copyIssue(out); });

}  // namespace

int runDesktopHelper(int, char**)
{
    return -1;
}

void connectStandardStreams() {}

// The page is started with no file to open; its own problems show on the page.
void showStartProblem(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
}

OwnIssue ownCarriedIssue()
{
    OwnIssue own{{}, "this page", "page"};
    const int size = qxIssueSize();
    if (size < 0)
        return own;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    qxCopyIssue(bytes.data());
    own.carried = issue::findIssueWithTrailer(bytes);
    return own;
}

int runOnDesktop(const IssueBundle& issue, const DisplaySettings& settings, int volume,
                 const BetweenFrames& betweenFrames)
{
    VirtualClock clock;
    KeyStates keys;
    std::unique_ptr<DisplayWindow> display = createWebDisplay(keys, clock, settings);
    OutputGain gain(volume);
    const std::unique_ptr<QueuedWaveOut> sidDevice =
        createHeadlessQueuedWaveOut(clock, webAudioOutput(WebStream::kTunes, 1, gain));
    const std::unique_ptr<LoopingWaveOut> xmDevice =
        createHeadlessLoopingWaveOut(clock, webAudioOutput(WebStream::kModules, 2, gain));
    SidPlayer sid(*sidDevice, showAtMostOnce(showWebErrorBox));
    XmPlayer xm(*xmDevice);
    Magazine magazine({clock, keys, *display, sid, xm}, issue);
    WebPage page;
    magazine.setFrameHook([&] {
        toggleMuteOnKey(keys, gain);
        if (betweenFrames)
            betweenFrames(magazine, clock.timerSeconds());
        page.afterFrame(magazine);
    });
    const int status = magazine.run();
    qxEnded(status);
    return status;
}

}  // namespace quarnex

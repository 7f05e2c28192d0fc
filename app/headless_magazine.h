// A whole magazine without a screen or a sound card: a virtual clock, the headless display
// (scripted input, captured frames), headless sound devices and both players. The tests, the
// tools that render the magazine's screens and the benchmarks run the magazine on it, so the
// same script gives the same frames and sound wherever it runs.
#pragma once

#include "app/magazine.h"
#include "display/display_window.h"
#include "display/headless_display.h"
#include "display/input_script.h"
#include "issue/bundle.h"
#include "platform/clock.h"
#include "platform/error_box.h"
#include "platform/headless_wave_out.h"
#include "platform/keys.h"
#include "platform/looping_wave_out.h"
#include "platform/queued_wave_out.h"
#include "sid/sid.h"
#include "xm/xm.h"

#include <memory>
#include <vector>

namespace quarnex {

// What a run on the headless magazine differs in.
struct HeadlessMagazineSetup {
    // Input delivered to the headless display, frame by frame.
    std::vector<InputEvent> script;
    // Where the players' errors go.
    ErrorBox errorBox = showStderrErrorBox;
    // Another window to show the frames in (a test's own); the headless display when none.
    DisplayWindow* display = nullptr;
};

class HeadlessMagazine {
public:
    explicit HeadlessMagazine(const IssueBundle& issue, HeadlessMagazineSetup setup = {});
    HeadlessMagazine(const HeadlessMagazine&) = delete;
    HeadlessMagazine& operator=(const HeadlessMagazine&) = delete;

    VirtualClock clock;
    KeyStates keys;
    HeadlessDisplay display;
    const std::unique_ptr<QueuedWaveOut> sidDevice;
    const std::unique_ptr<LoopingWaveOut> xmDevice;
    SidPlayer sid;
    XmPlayer xm;
    Magazine magazine;
};

}  // namespace quarnex

// A whole magazine on the headless backend: virtual clock, scripted input, captured frames,
// headless audio devices, and the small test issue.
#pragma once

#include "app/magazine.h"
#include "display/display.h"
#include "platform/platform.h"
#include "sid/sid.h"
#include "xm/xm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnex {

// Frames by which each phase has surely begun with the default frame time: the opening
// fades end before kIntroRunning, the closing fades and the module start before kReaderRunning.
constexpr int kIntroRunning = 150;
constexpr int kReaderRunning = 450;
// Frames one page change takes: two wipes of 75 frames.
constexpr int kPageChangeFrames = 150;

inline std::vector<InputEvent> parseScript(const std::string& text)
{
    std::vector<InputEvent> events;
    std::string error;
    EXPECT_TRUE(parseInputScript(text, events, error)) << error;
    return events;
}

class MagazineRig {
public:
    // The script should end the run; two Escape presses far behind it make sure it does.
    explicit MagazineRig(const std::string& script)
        : display(clock, keys, parseScript(script + "\n100000 key-down escape\n100001 key-up escape\n"
                                                    "100002 key-down escape\n100003 key-up escape\n")),
          sidDevice(makeHeadlessQueuedWaveOut(clock)),
          xmDevice(clock),
          sid(*sidDevice, [this](std::string_view text) { errors.emplace_back(text); }),
          xm(xmDevice)
    {
    }

    int run(DisplayWindow* displayOverride = nullptr)
    {
        Magazine magazine({clock, keys, displayOverride ? *displayOverride : display, sid, xm}, testIssue());
        const int status = magazine.run();
        reader = magazine.readerState();
        driver = magazine.driverState();
        for (int i = 0; i <= kMenuSlots; ++i)
            menuSelected.push_back(magazine.content().menuSelected[i]);
        return status;
    }

    VirtualClock clock;
    KeyStates keys;
    HeadlessDisplay display;
    std::unique_ptr<QueuedWaveOut> sidDevice;
    HeadlessLoopingWaveOut xmDevice;
    std::vector<std::string> errors;
    SidPlayer sid;
    XmPlayer xm;

    ReaderState reader;
    DriverState driver;
    std::vector<int> menuSelected;
};

}  // namespace quarnex

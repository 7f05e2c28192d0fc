// The headless magazine for the end-to-end tests: the small test issue, a script that surely
// ends, the errors the players show, and a look at the state after every frame.
#pragma once

#include "app/content_store.h"
#include "app/headless_magazine.h"
#include "app/magazine.h"
#include "display/display_window.h"
#include "display/input_script.h"
#include "issue/bundle.h"

#include <gtest/gtest.h>

#include <functional>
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

class MagazineRig : public HeadlessMagazine {
public:
    // The script should end the run; two Escape presses far behind it make sure it does.
    explicit MagazineRig(const std::string& script, DisplayWindow* displayOverride = nullptr,
                         const IssueBundle& issue = testIssue())
        : HeadlessMagazine(issue, {parseScript(script + "\n100000 key-down escape\n100001 key-up escape\n"
                                                        "100002 key-down escape\n100003 key-up escape\n"),
                                   [this](std::string_view text) { errors.emplace_back(text); }, displayOverride})
    {
    }

    int run() { return magazine.run(); }

    // Calls observe(frame) once for every presented frame, right after it was presented,
    // with the magazine's state as it stood then.
    void observeFrames(std::function<void(int frame)> observe)
    {
        clock.addListener([this, observe, seen = -1](double) mutable {
            const int frame = display.frameCount() - 1;
            if (frame != seen) {
                seen = frame;
                observe(frame);
            }
        });
    }

    const ReaderState& reader() const { return magazine.readerState(); }
    const DriverState& driver() const { return magazine.driverState(); }
    // The one marked menu entry, 0 when none, -1 when several.
    int selectedEntry() const
    {
        int found = 0;
        for (int e = 1; e <= kMenuSlots; ++e)
            if (magazine.content().menuSelected[e])
                found = found ? -1 : e;
        return found;
    }

    // What the players showed in their error box, in order.
    std::vector<std::string> errors;
};

}  // namespace quarnex

// Holds presented frames to their own rate.
#pragma once

#include "platform/clock.h"

namespace quarnex {

// Paces presented frames to a fixed rate of the clock, whatever the screen's refresh rate and
// whether or not presenting waits for it: after a frame is shown, returns once the next
// frame's time has come, sleeping rather than spinning. A frame later than a whole frame
// time starts the count afresh, so a stall is not made up by a burst.
class FramePacer {
public:
    static constexpr double kFramesPerSecond = 60.0;

    void waitForNextFrame(Clock& clock);

private:
    bool started_ = false;
    double next_ = 0;
};

}  // namespace quarnex

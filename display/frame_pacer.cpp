#include "display/frame_pacer.h"

namespace quarnex {

namespace {

// A frame due sooner than this is not slept for: the sleep would be all overhead.
constexpr double kSleepThreshold = 0.0002;

}  // namespace

void FramePacer::waitForNextFrame(Clock& clock)
{
    constexpr double kFrameTime = 1.0 / kFramesPerSecond;
    const double now = clock.timerSeconds();
    if (!started_ || now > next_ + kFrameTime) {
        started_ = true;
        next_ = now + kFrameTime;
        return;
    }
    if (next_ - now > kSleepThreshold)
        clock.sleepUntil(next_);
    next_ += kFrameTime;
}

}  // namespace quarnex

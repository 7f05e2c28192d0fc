/*
 * Simulates a looping wave output without sound: while playing, each advance of the virtual clock
 * turns the time since play into a byte position and then runs the output step. Open registers the
 * clock listener, and close removes it.
 */
#include "platform/platform.h"

#include <cmath>

namespace quarnex {

HeadlessLoopingWaveOut::HeadlessLoopingWaveOut(VirtualClock& clock) : clock_(clock) {}

HeadlessLoopingWaveOut::~HeadlessLoopingWaveOut()
{
    close();
}

bool HeadlessLoopingWaveOut::open()
{
    // A non-zero handle means already registered, so a second open adds no second listener.
    if (listener_ == 0)
        listener_ = clock_.addListener([this](double now) { onAdvance(now); });
    return true;
}

void HeadlessLoopingWaveOut::play(const int16_t*, uint32_t)
{
    playing_ = true;
    playStart_ = clock_.timerSeconds();
    position_ = 0;
}

void HeadlessLoopingWaveOut::reset()
{
    playing_ = false;
}

void HeadlessLoopingWaveOut::close()
{
    reset();
    step_ = nullptr;
    if (listener_ != 0) {
        clock_.removeListener(listener_);
        listener_ = 0;
    }
}

bool HeadlessLoopingWaveOut::driveOutputStep(OutputStep step)
{
    step_ = std::move(step);
    return true;
}

void HeadlessLoopingWaveOut::onAdvance(double now)
{
    if (!playing_)
        return;
    // The small bias keeps sums of frame times such as 1/60 s on whole frames.
    const double frames = std::floor((now - playStart_) * kRate + 1e-6);
    // Updated before the step runs, so the step sees the new position; it counts on from play and
    // does not wrap.
    position_ = uint64_t(frames) * kBytesPerFrame;
    if (step_)
        step_();
}

}  // namespace quarnex

// Looping wave output that follows the virtual clock: the play position is the time since
// play, and each advance hands over what was played and then runs the player's output step.
#include "platform/headless_wave_out.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace quarnex {

namespace {

class HeadlessLoopingWaveOut final : public LoopingWaveOut {
public:
    HeadlessLoopingWaveOut(VirtualClock& clock, PlayedSamples played);
    ~HeadlessLoopingWaveOut() override;
    bool open() override;
    void play(const int16_t* ring, uint32_t bytes) override;
    uint64_t position() override { return position_; }
    void reset() override;
    void close() override;
    bool driveOutputStep(OutputStep step) override;

private:
    void onAdvance(double now);

    void handOverPlayed(uint64_t from, uint64_t to);

    VirtualClock& clock_;
    PlayedSamples played_;
    int listener_ = 0;
    bool playing_ = false;
    double playStart_ = 0.0;
    uint64_t position_ = 0;
    const int16_t* ring_ = nullptr;
    uint32_t ringBytes_ = 0;
    OutputStep step_;
};

}  // namespace

HeadlessLoopingWaveOut::HeadlessLoopingWaveOut(VirtualClock& clock, PlayedSamples played)
    : clock_(clock), played_(std::move(played))
{
}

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

void HeadlessLoopingWaveOut::play(const int16_t* ring, uint32_t bytes)
{
    ring_ = ring;
    ringBytes_ = bytes - bytes % kBytesPerFrame;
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
    const uint64_t before = position_;
    position_ = uint64_t(frames) * kBytesPerFrame;
    // What was played is read before the step renders over it.
    if (played_)
        handOverPlayed(before, position_);
    if (step_)
        step_();
}

void HeadlessLoopingWaveOut::handOverPlayed(uint64_t from, uint64_t to)
{
    if (!ring_ || ringBytes_ == 0)
        return;
    // At most one loop: a longer stall plays the ring once, not several times over.
    from = std::max(from, to > ringBytes_ ? to - ringBytes_ : 0);
    while (from < to) {
        const uint64_t at = from % ringBytes_;
        const uint64_t bytes = std::min<uint64_t>(to - from, ringBytes_ - at);
        played_(ring_ + at / sizeof(int16_t), size_t(bytes / sizeof(int16_t)));
        from += bytes;
    }
}

std::unique_ptr<LoopingWaveOut> createHeadlessLoopingWaveOut(VirtualClock& clock, PlayedSamples played)
{
    return std::make_unique<HeadlessLoopingWaveOut>(clock, std::move(played));
}

}  // namespace quarnex

// Queued wave output that follows the virtual clock: every advance of the clock plays the
// samples that became due and hands back the buffers finished on the way, in order.
#include "platform/headless_wave_out.h"
#include "platform/wave_queue.h"

#include <algorithm>
#include <cmath>

namespace quarnex {

namespace {

// Has no thread of its own: notices run inside the clock's advance, or inside reset and close.
class HeadlessQueuedWaveOut final : public QueuedWaveOut {
public:
    HeadlessQueuedWaveOut(VirtualClock& clock, PlayedSamples played) : clock_(clock), played_(std::move(played)) {}
    // The listener captures this, so it must be gone before the object is; after an explicit close
    // this does nothing.
    ~HeadlessQueuedWaveOut() override { close(); }

    int open(DoneNotice notice) override
    {
        if (open_)
            return kWaveFailed;
        notice_ = std::move(notice);
        open_ = true;
        paused_ = false;
        playedInFront_ = 0;
        // Counting starts at the clock's present sample, so time before the open is not owed to
        // the first buffer.
        lastSample_ = sampleAt(clock_.timerSeconds());
        listener_ = clock_.addListener([this](double now) { advanceTo(now); });
        return kWaveOk;
    }

    int pause() override
    {
        if (!open_)
            return kWaveInvalidHandle;
        paused_ = true;
        return kWaveOk;
    }

    int restart() override
    {
        if (!open_)
            return kWaveInvalidHandle;
        paused_ = false;
        return kWaveOk;
    }

    int write(WaveHeader& header) override
    {
        if (!open_)
            return kWaveInvalidHandle;
        if (queue_.full())
            return kWaveFailed;
        queue_.push(header);
        return kWaveOk;
    }

    int reset() override
    {
        if (!open_)
            return kWaveInvalidHandle;
        handBackAll();
        return kWaveOk;
    }

    int close() override
    {
        if (!open_)
            return kWaveInvalidHandle;
        // Must come before notice_ is cleared, since it calls it for each buffer.
        handBackAll();
        clock_.removeListener(listener_);
        open_ = false;
        notice_ = nullptr;
        return kWaveOk;
    }

private:
    // Floors absolute time, not each step, so fractions carry over: three steps of 0.0101 s reach
    // sample 1336, where flooring each would give 1335.
    static int64_t sampleAt(double seconds) { return int64_t(std::floor(seconds * kSampleRate)); }

    void advanceTo(double now)
    {
        const int64_t nowSample = sampleAt(now);
        int64_t due = nowSample - lastSample_;
        // Moves on even while paused, so a restart does not play the paused time in one burst.
        lastSample_ = nowSample;
        if (!open_ || paused_)
            return;
        // With 300 samples left in front and 441 due, this plays 300, hands that buffer back and
        // takes 141 from the next. What is still due when the queue runs empty is dropped.
        while (due > 0 && !queue_.empty()) {
            WaveHeader& front = queue_.front();
            const int64_t left = int64_t(front.sampleCount) - playedInFront_;
            const int64_t played = std::min(left, due);
            if (played_)
                played_(front.samples + playedInFront_, size_t(played));
            playedInFront_ += played;
            due -= played;
            if (playedInFront_ < int64_t(front.sampleCount))
                break;
            // The slot is freed and the offset cleared before the notice, which may write again;
            // that buffer can then play within this same advance.
            queue_.pop();
            playedInFront_ = 0;
            notice_(front);
        }
    }

    void handBackAll()
    {
        // Emptied into a local queue first, so a buffer written by a notice stays queued instead
        // of being handed back in this loop, which might then never end.
        WaveQueue returned;
        queue_.moveAllTo(returned);
        playedInFront_ = 0;
        while (!returned.empty())
            notice_(returned.pop());
    }

    VirtualClock& clock_;
    PlayedSamples played_;
    DoneNotice notice_;
    WaveQueue queue_;
    int64_t playedInFront_ = 0;
    int64_t lastSample_ = 0;
    int listener_ = 0;
    bool open_ = false;
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<QueuedWaveOut> createHeadlessQueuedWaveOut(VirtualClock& clock, PlayedSamples played)
{
    return std::make_unique<HeadlessQueuedWaveOut>(clock, std::move(played));
}

}  // namespace quarnex

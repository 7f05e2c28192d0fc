// The looping wave output on an audio sink: the sink's thread reads the ring round and round
// and counts what it took, without a lock; a missing or lost device is replaced by the clock
// until a new one opens. The sink is opened once and stays open: closing only stops the ring
// and pauses the sink, so a module switch never waits for the system to close and open a device.
#include "platform/pulled_wave_out.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace quarnex {

namespace {

class PulledLoopingWaveOut final : public LoopingWaveOut {
public:
    bool driveOutputStep(OutputStep) override { return false; }
    PulledLoopingWaveOut(AudioSink& sink, Clock& clock, std::string_view streamName,
                         std::unique_ptr<AudioSink> ownedSink)
        : ownedSink_(std::move(ownedSink)), sink_(sink), clock_(clock), streamName_(streamName)
    {
    }
    ~PulledLoopingWaveOut() override
    {
        std::lock_guard sinkLock(sinkMutex_);
        if (sinkOpen_)
            sink_.close();
        sinkOpen_ = false;
    }

    // Without a device the output opens all the same and keeps time by the clock.
    bool open() override
    {
        std::lock_guard sinkLock(sinkMutex_);
        if (sinkOpen_ || missing_)
            return true;
        std::string error;
        if (!openSink(error)) {
            std::fprintf(stderr, "quarnex: no sound for %s: %s\n", streamName_.c_str(), error.c_str());
            missing_ = true;
            nextTry_ = clock_.timerSeconds() + kSoundRetrySeconds;
        }
        return true;
    }

    // Pausing the sink waits for a running fill and keeps the next one from starting, so the
    // ring and the cursor change hands safely.
    void play(const int16_t* ring, uint32_t bytes) override
    {
        std::lock_guard sinkLock(sinkMutex_);
        if (bytes < uint32_t(kBytesPerFrame))
            return;
        if (sinkOpen_)
            sink_.pause(true);
        ringBytes_ = bytes - bytes % kBytesPerFrame;
        cursor_ = 0;
        played_.store(0, std::memory_order_release);
        ring_.store(reinterpret_cast<const uint8_t*>(ring), std::memory_order_release);
        // Without a device the clock plays the ring from here.
        silentSince_ = clock_.timerSeconds();
        playedWhenSilent_ = 0;
        if (sinkOpen_)
            sink_.pause(false);
    }

    uint64_t position() override
    {
        std::lock_guard sinkLock(sinkMutex_);
        keepDeviceAlive();
        // A read-modify-write rather than a load: it also publishes the caller's writes to the
        // ring (the blocks rendered since the last poll) to the sink's next fetch_add.
        return played_.fetch_add(0, std::memory_order_acq_rel);
    }

    void reset() override
    {
        std::lock_guard sinkLock(sinkMutex_);
        if (sinkOpen_)
            sink_.pause(true);
        ring_.store(nullptr, std::memory_order_release);
    }

    // Detaches the ring; the sink stays open, paused, for the next play.
    void close() override { reset(); }

private:
    bool openSink(std::string& error)
    {
        sinkOpen_ = sink_.open(2, [this](int16_t* samples, size_t count) { fill(samples, count); }, error);
        return sinkOpen_;
    }

    // The sink's thread: the ring from the cursor on, round and round; silence without a ring.
    void fill(int16_t* samples, size_t count)
    {
        auto* out = reinterpret_cast<uint8_t*>(samples);
        const uint32_t length = uint32_t(count * sizeof(int16_t));
        const uint8_t* ring = ring_.load(std::memory_order_acquire);
        if (ring == nullptr) {
            std::memset(out, 0, length);
            return;
        }
        uint32_t done = 0;
        while (done < length) {
            const uint32_t n = std::min(length - done, ringBytes_ - cursor_);
            std::memcpy(out + done, ring + cursor_, n);
            done += n;
            cursor_ = (cursor_ + n) % ringBytes_;
        }
        played_.fetch_add(length, std::memory_order_acq_rel);
    }

    // While the ring plays: a lost device is closed; without a device the position runs on with
    // the clock, and every kSoundRetrySeconds the default device is tried and plays on from there.
    void keepDeviceAlive()
    {
        if (ring_.load(std::memory_order_acquire) == nullptr)
            return;
        const double now = clock_.timerSeconds();
        if (sinkOpen_) {
            if (!sink_.lost())
                return;
            sink_.close();
            sinkOpen_ = false;
            missing_ = true;
            silentSince_ = now;
            playedWhenSilent_ = played_.load(std::memory_order_acquire);
            nextTry_ = now;
            std::fprintf(stderr, "quarnex: the sound device for %s was lost; trying the default device\n",
                         streamName_.c_str());
        }
        const uint64_t frames = uint64_t(std::floor(std::max(0.0, now - silentSince_) * kRate));
        const uint64_t played = playedWhenSilent_ + frames * kBytesPerFrame;
        // No fill runs while the sink is closed.
        cursor_ = uint32_t(played % ringBytes_);
        played_.store(played, std::memory_order_release);
        if (now < nextTry_)
            return;
        std::string error;
        if (openSink(error)) {
            missing_ = false;
            sink_.pause(false);
            std::fprintf(stderr, "quarnex: sound for %s is back\n", streamName_.c_str());
            return;
        }
        nextTry_ = now + kSoundRetrySeconds;
    }

    std::unique_ptr<AudioSink> ownedSink_;  // the sink when the output has its own, gone last
    AudioSink& sink_;
    Clock& clock_;
    const std::string streamName_;
    // Serialises the sink's open, pause and close between the player's threads.
    std::mutex sinkMutex_;
    bool sinkOpen_ = false;
    // No device since a failed open or a loss, reported once; cleared when one opens.
    bool missing_ = false;
    // Since when, and from which position, the clock keeps time in place of the device.
    double silentSince_ = 0;
    uint64_t playedWhenSilent_ = 0;
    double nextTry_ = 0;
    // The ring the sink's thread reads; its length and the cursor change only while no fill
    // can run (sink paused or closed).
    std::atomic<const uint8_t*> ring_{nullptr};
    uint32_t ringBytes_ = 0;
    uint32_t cursor_ = 0;
    std::atomic<uint64_t> played_{0};
};

}  // namespace

std::unique_ptr<LoopingWaveOut> createPulledLoopingWaveOut(AudioSink& sink, Clock& clock, std::string_view streamName)
{
    return std::make_unique<PulledLoopingWaveOut>(sink, clock, streamName, nullptr);
}

std::unique_ptr<LoopingWaveOut> createPulledLoopingWaveOut(std::unique_ptr<AudioSink> sink, Clock& clock,
                                                           std::string_view streamName)
{
    AudioSink& own = *sink;
    return std::make_unique<PulledLoopingWaveOut>(own, clock, streamName, std::move(sink));
}

}  // namespace quarnex

// The queued wave output on an audio sink. The sink is opened once and stays open: closing
// the stream only detaches its buffers and pauses the sink, so a tune switch never waits for
// the system to close and open a device. The sink's thread takes no lock: it reads the queued
// buffers from a single-producer ring and moves finished ones to another, and a notifier
// thread of ours delivers the done notices and, while there is no device, tries the default
// device now and then.
#include "platform/pulled_wave_out.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <utility>

namespace quarnex {

namespace {

// How often the notifier looks after the device when no buffer comes back.
constexpr auto kWatchPeriod = std::chrono::milliseconds(100);
const auto kRetryPeriod =
    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kSoundRetrySeconds));

// A fixed ring of wave headers with one thread putting in and one taking out; neither waits.
class HeaderRing {
public:
    static constexpr uint32_t kCapacity = 16;

    bool empty() const { return tail_.load(std::memory_order_acquire) == head_.load(std::memory_order_relaxed); }
    bool full() const
    {
        return tail_.load(std::memory_order_relaxed) - head_.load(std::memory_order_acquire) == kCapacity;
    }
    // The consumer's view of the oldest header; the ring must not be empty.
    WaveHeader& front() const { return *items_[head_.load(std::memory_order_relaxed) % kCapacity]; }
    void push(WaveHeader& header)
    {
        const uint32_t tail = tail_.load(std::memory_order_relaxed);
        items_[tail % kCapacity] = &header;
        tail_.store(tail + 1, std::memory_order_release);
    }
    WaveHeader& pop()
    {
        const uint32_t head = head_.load(std::memory_order_relaxed);
        WaveHeader& header = *items_[head % kCapacity];
        head_.store(head + 1, std::memory_order_release);
        return header;
    }

private:
    WaveHeader* items_[kCapacity] = {};
    std::atomic<uint32_t> head_{0};
    std::atomic<uint32_t> tail_{0};
};

class PulledQueuedWaveOut final : public QueuedWaveOut {
public:
    PulledQueuedWaveOut(AudioSink& sink, std::string_view streamName, std::unique_ptr<AudioSink> ownedSink)
        : ownedSink_(std::move(ownedSink)), sink_(sink), streamName_(streamName)
    {
    }
    ~PulledQueuedWaveOut() override
    {
        close();
        std::lock_guard sinkLock(sinkMutex_);
        if (sinkOpen_)
            sink_.close();
    }

    int open(DoneNotice notice) override
    {
        std::lock_guard sinkLock(sinkMutex_);
        if (open_)
            return kWaveFailed;
        // While a device is missing the notifier keeps trying; a new tune does not add a try.
        if (!sinkOpen_ && !missing_) {
            std::string error;
            if (!openSink(error)) {
                std::fprintf(stderr, "quarnex: no sound for %s: %s\n", streamName_.c_str(), error.c_str());
                missing_ = true;
                nextTry_ = std::chrono::steady_clock::now() + kRetryPeriod;
            }
        }
        // The sink is paused since the last close (or closed), so nothing reads the rings now.
        notice_ = std::move(notice);
        open_ = true;
        paused_ = false;
        playedInFront_ = 0;
        stopping_.store(false, std::memory_order_release);
        notifier_ = std::thread([this] { deliverNotices(); });
        if (!sinkOpen_)
            return kWaveWaitingForDevice;
        sink_.pause(false);
        return kWaveOk;
    }

    int pause() override { return setPaused(true); }
    int restart() override { return setPaused(false); }

    int write(WaveHeader& header) override
    {
        std::lock_guard lock(writeMutex_);
        if (!open_ || stopping_.load(std::memory_order_acquire))
            return kWaveInvalidHandle;
        if (queued_.full())
            return kWaveFailed;
        queued_.push(header);
        return kWaveOk;
    }

    int reset() override
    {
        std::lock_guard sinkLock(sinkMutex_);
        if (!open_)
            return kWaveInvalidHandle;
        handBackQueued();
        if (sinkOpen_ && !paused_)
            sink_.pause(false);
        return kWaveOk;
    }

    // Detaches the stream: its buffers come back and the sink stays open, paused.
    int close() override
    {
        {
            std::lock_guard sinkLock(sinkMutex_);
            if (!open_)
                return kWaveInvalidHandle;
            open_ = false;
            handBackQueued();
            paused_ = true;
        }
        stopping_.store(true, std::memory_order_release);
        wake_.release();
        notifier_.join();
        notice_ = nullptr;
        return kWaveOk;
    }

private:
    bool openSink(std::string& error)
    {
        sinkOpen_ = sink_.open(1, [this](int16_t* samples, size_t count) { play(samples, count); }, error);
        return sinkOpen_;
    }

    int setPaused(bool paused)
    {
        std::lock_guard sinkLock(sinkMutex_);
        if (!open_)
            return kWaveInvalidHandle;
        paused_ = paused;
        if (sinkOpen_)
            sink_.pause(paused);
        return kWaveOk;
    }

    // The sink's thread: copies queued samples out, silence when nothing is queued.
    void play(int16_t* out, size_t count)
    {
        bool finished = false;
        while (count > 0 && !queued_.empty()) {
            const WaveHeader& front = queued_.front();
            const size_t n = std::min(count, front.sampleCount - playedInFront_);
            std::memcpy(out, front.samples + playedInFront_, n * sizeof(int16_t));
            out += n;
            count -= n;
            playedInFront_ += n;
            if (playedInFront_ == front.sampleCount) {
                returned_.push(queued_.pop());
                playedInFront_ = 0;
                finished = true;
            }
        }
        std::memset(out, 0, count * sizeof(int16_t));
        if (finished)
            wake_.release();
    }

    // Every queued buffer to the returned ones. Pausing the sink waits for a running fill and
    // keeps the next one from starting, so the rings have one side each meanwhile; the caller
    // holds sinkMutex_ and decides whether the sink plays on.
    void handBackQueued()
    {
        if (sinkOpen_)
            sink_.pause(true);
        std::lock_guard lock(writeMutex_);
        while (!queued_.empty())
            returned_.push(queued_.pop());
        playedInFront_ = 0;
        wake_.release();
    }

    void deliverNotices()
    {
        for (;;) {
            (void)wake_.try_acquire_for(kWatchPeriod);
            const bool stopping = stopping_.load(std::memory_order_acquire);
            while (!returned_.empty())
                notice_(returned_.pop());
            if (stopping)
                return;
            keepDeviceAlive();
        }
    }

    // A lost device is closed; without one the default device is tried every kSoundRetrySeconds.
    // The queue stays as it was, so the sound goes on where it stopped.
    void keepDeviceAlive()
    {
        std::lock_guard sinkLock(sinkMutex_);
        if (!open_)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (sinkOpen_) {
            if (!sink_.lost())
                return;
            sink_.close();
            sinkOpen_ = false;
            missing_ = true;
            std::fprintf(stderr, "quarnex: the sound device for %s was lost; trying the default device\n",
                         streamName_.c_str());
            nextTry_ = now;
        }
        if (now < nextTry_)
            return;
        std::string error;
        if (openSink(error)) {
            missing_ = false;
            sink_.pause(paused_);
            std::fprintf(stderr, "quarnex: sound for %s is back\n", streamName_.c_str());
            return;
        }
        nextTry_ = now + kRetryPeriod;
    }

    std::unique_ptr<AudioSink> ownedSink_;  // the sink when the output has its own, gone last
    AudioSink& sink_;
    const std::string streamName_;
    // Serialises the sink's open, pause and close between the caller and the notifier.
    std::mutex sinkMutex_;
    std::atomic<bool> open_{false};
    bool sinkOpen_ = false;
    // No device since a failed open or a loss, reported once; cleared when one opens.
    bool missing_ = false;
    bool paused_ = true;
    std::chrono::steady_clock::time_point nextTry_{};
    DoneNotice notice_;
    std::thread notifier_;
    std::counting_semaphore<> wake_{0};
    std::atomic<bool> stopping_{false};
    // Serialises the writers of the queue (the caller, a notice that queues again).
    std::mutex writeMutex_;
    HeaderRing queued_;
    HeaderRing returned_;
    // Owned by the sink's thread while it plays, by handBackQueued while it is paused.
    size_t playedInFront_ = 0;
};

}  // namespace

std::unique_ptr<QueuedWaveOut> createPulledQueuedWaveOut(AudioSink& sink, std::string_view streamName)
{
    return std::make_unique<PulledQueuedWaveOut>(sink, streamName, nullptr);
}

std::unique_ptr<QueuedWaveOut> createPulledQueuedWaveOut(std::unique_ptr<AudioSink> sink, std::string_view streamName)
{
    AudioSink& own = *sink;
    return std::make_unique<PulledQueuedWaveOut>(own, streamName, std::move(sink));
}

}  // namespace quarnex

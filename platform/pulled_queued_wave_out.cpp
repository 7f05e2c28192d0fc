// The queued wave output on an audio sink. The sink's thread only copies samples and moves
// finished buffers to the returned list; a notifier thread of ours delivers the done notices
// and, when the sink's device is lost, opens the new default device.
#include "platform/platform.h"
#include "platform/wave_queue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace quarnex {

namespace {

// How often the notifier looks after the device when no buffer comes back.
constexpr auto kWatchPeriod = std::chrono::milliseconds(100);

}  // namespace

class PulledQueuedWaveOut::State {
public:
    State(AudioSink& sink, std::string_view streamName) : sink_(sink), streamName_(streamName) {}
    ~State() { close(); }

    int open(DoneNotice notice)
    {
        std::lock_guard sinkLock(sinkMutex_);
        if (open_)
            return kWaveFailed;
        std::string error;
        if (!sink_.open(1, [this](int16_t* samples, size_t count) { play(samples, count); }, error)) {
            std::fprintf(stderr, "quarnex: no sound for %s: %s\n", streamName_.c_str(), error.c_str());
            return kWaveNoDevice;
        }
        notice_ = std::move(notice);
        open_ = true;
        sinkOpen_ = true;
        lost_ = false;
        paused_ = false;
        {
            std::lock_guard lock(mutex_);
            stopping_ = false;
            playedInFront_ = 0;
        }
        notifier_ = std::thread([this] { deliverNotices(); });
        sink_.pause(false);
        return kWaveOk;
    }

    int pause() { return setPaused(true); }
    int restart() { return setPaused(false); }

    int write(WaveHeader& header)
    {
        std::lock_guard lock(mutex_);
        if (!open_ || stopping_)
            return kWaveInvalidHandle;
        if (queued_.full())
            return kWaveFailed;
        queued_.push(header);
        return kWaveOk;
    }

    int reset()
    {
        if (!open_)
            return kWaveInvalidHandle;
        handBackQueued(false);
        return kWaveOk;
    }

    int close()
    {
        {
            std::lock_guard sinkLock(sinkMutex_);
            if (!open_)
                return kWaveInvalidHandle;
            open_ = false;
            // Closing waits for a running fill; then nothing reads the buffers.
            if (sinkOpen_)
                sink_.close();
            sinkOpen_ = false;
        }
        handBackQueued(true);
        notifier_.join();
        notice_ = nullptr;
        return kWaveOk;
    }

private:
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
        std::lock_guard lock(mutex_);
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
            wake_.notify_one();
    }

    void handBackQueued(bool stop)
    {
        {
            std::lock_guard lock(mutex_);
            queued_.moveAllTo(returned_);
            playedInFront_ = 0;
            stopping_ = stopping_ || stop;
        }
        wake_.notify_one();
    }

    void deliverNotices()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait_for(lock, kWatchPeriod, [this] { return stopping_ || !returned_.empty(); });
            while (!returned_.empty()) {
                WaveHeader& header = returned_.pop();
                lock.unlock();
                notice_(header);
                lock.lock();
            }
            if (stopping_)
                return;
            lock.unlock();
            keepDeviceAlive();
            lock.lock();
        }
    }

    // A lost device is closed, and the default device opened again every kSoundRetrySeconds;
    // the queue stays as it was, so the sound goes on where it stopped.
    void keepDeviceAlive()
    {
        std::lock_guard sinkLock(sinkMutex_);
        if (!open_)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (!lost_) {
            if (!sink_.lost())
                return;
            lost_ = true;
            sink_.close();
            sinkOpen_ = false;
            std::fprintf(stderr, "quarnex: the sound device for %s was lost; trying the default device\n",
                         streamName_.c_str());
            nextTry_ = now;
        }
        if (now < nextTry_)
            return;
        std::string error;
        if (sink_.open(1, [this](int16_t* samples, size_t count) { play(samples, count); }, error)) {
            sinkOpen_ = true;
            lost_ = false;
            sink_.pause(paused_);
            std::fprintf(stderr, "quarnex: sound for %s is back\n", streamName_.c_str());
            return;
        }
        nextTry_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(kSoundRetrySeconds));
    }

    AudioSink& sink_;
    const std::string streamName_;
    // Serialises the sink's open, pause and close between the caller and the notifier.
    std::mutex sinkMutex_;
    std::atomic<bool> open_{false};
    bool sinkOpen_ = false;
    bool lost_ = false;
    bool paused_ = false;
    std::chrono::steady_clock::time_point nextTry_{};
    DoneNotice notice_;
    std::thread notifier_;
    // Guards the two lists, the read position and the stop flag.
    std::mutex mutex_;
    std::condition_variable wake_;
    WaveQueue queued_;
    WaveQueue returned_;
    size_t playedInFront_ = 0;
    bool stopping_ = false;
};

PulledQueuedWaveOut::PulledQueuedWaveOut(AudioSink& sink, std::string_view streamName)
    : state_(std::make_unique<State>(sink, streamName))
{
}

PulledQueuedWaveOut::~PulledQueuedWaveOut() = default;
int PulledQueuedWaveOut::open(DoneNotice notice) { return state_->open(std::move(notice)); }
int PulledQueuedWaveOut::pause() { return state_->pause(); }
int PulledQueuedWaveOut::restart() { return state_->restart(); }
int PulledQueuedWaveOut::write(WaveHeader& header) { return state_->write(header); }
int PulledQueuedWaveOut::reset() { return state_->reset(); }
int PulledQueuedWaveOut::close() { return state_->close(); }

}  // namespace quarnex

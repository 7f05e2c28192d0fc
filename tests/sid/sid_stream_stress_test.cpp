// Play/stop cycles against devices whose notices come from other threads, so that stops
// land while a refill is running. Run under ThreadSanitizer with the `threads` label.
#include "platform/platform_sdl.h"
#include "sid/sid.h"
#include "tests/sid/tune_files.h"
#include "platform/headless_wave_out.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quarnex {
namespace {

// Hands every buffer back as soon as it is queued and the device runs, from a thread of
// its own: refills follow each other without pause.
class InstantWaveOut final : public QueuedWaveOut {
public:
    int open(DoneNotice notice) override
    {
        // These fields are set without the lock because the worker does not exist yet, and
        // starting the thread makes them visible to it. Clearing the flags lets one device be
        // opened again after a close. The previous worker must have been joined by then, as
        // assigning over a running thread ends the program.
        notice_ = std::move(notice);
        stopping_ = false;
        paused_ = false;
        worker_ = std::thread([this] { run(); });
        return kWaveOk;
    }
    int pause() override { return setPaused(true); }
    int restart() override { return setPaused(false); }
    int write(WaveHeader& header) override
    {
        // May run on the worker itself, when the player refills from inside the notice. That works
        // because run() lets go of the mutex around the notice.
        std::lock_guard lock(mutex_);
        queued_.push_back(&header);
        wake_.notify_one();
        return kWaveOk;
    }
    int reset() override
    {
        std::lock_guard lock(mutex_);
        // The buffers are merely marked for return here. The worker gives the notices later, so
        // they can still be outstanding when this call comes back.
        returned_.insert(returned_.end(), queued_.begin(), queued_.end());
        queued_.clear();
        wake_.notify_one();
        return kWaveOk;
    }
    int close() override
    {
        {
            // The lock ends with this block, before the join. The worker needs the mutex to
            // finish, so joining while holding it would deadlock.
            std::lock_guard lock(mutex_);
            returned_.insert(returned_.end(), queued_.begin(), queued_.end());
            queued_.clear();
            stopping_ = true;
        }
        wake_.notify_one();
        worker_.join();
        return kWaveOk;
    }
    // Raised on the worker after a notice has returned, and read by the test thread.
    std::atomic<int> notices{0};

private:
    int setPaused(bool paused)
    {
        std::lock_guard lock(mutex_);
        paused_ = paused;
        wake_.notify_one();
        return kWaveOk;
    }
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            // Returned buffers wake the worker even when paused, since a reset must give them back
            // in any case. Queued ones count while the device runs.
            wake_.wait(lock, [this] {
                return stopping_ || !returned_.empty() || (!paused_ && !queued_.empty());
            });
            if (returned_.empty() && !paused_ && !queued_.empty()) {
                returned_.push_back(queued_.front());
                queued_.erase(queued_.begin());
            }
            while (!returned_.empty()) {
                WaveHeader* header = returned_.front();
                returned_.erase(returned_.begin());
                // The mutex is free during the notice because the player may call write from it or
                // stop from another thread. Both can change the lists, so they are looked at
                // afresh once the lock is back.
                lock.unlock();
                notice_(*header);
                ++notices;
                lock.lock();
            }
            // Checked after the returned list has been emptied, so a closing device still gives
            // its outstanding notices before the thread ends.
            if (stopping_)
                return;
        }
    }
    DoneNotice notice_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<WaveHeader*> queued_;
    std::vector<WaveHeader*> returned_;
    bool paused_ = false;
    bool stopping_ = false;
};

TEST(SidStreamStress, StopWhileRefillingOnAThreadedDevice)
{
    const Bytes tunes[] = {readTune(1), readTune(7)};
    InstantWaveOut device;
    // Atomic because a failed refill reports from the device's thread.
    std::atomic<int> errors{0};
    SidPlayer player(device, [&](std::string_view) { ++errors; });
    for (int cycle = 0; cycle < 300; ++cycle) {
        const Bytes& image = tunes[cycle % 2];
        player.sidPlay(image.data(), image.size(), 0);
        player.sidResume();
        // Waits of 0 to 1800 microseconds move the stop to different points of the refill from
        // cycle to cycle.
        std::this_thread::sleep_for(std::chrono::microseconds(cycle % 7 * 300));
        player.sidStop();
    }
    EXPECT_EQ(errors, 0);
    // 300 cycles with two first buffers each make 600 notices even without a refill, so a higher
    // count proves that refills ran. The last stop has joined the worker, so the count is final.
    EXPECT_GT(device.notices, 600) << "every queued buffer came back, and refills ran";
}

TEST(SidStreamStress, PlayStopCyclesOnTheHeadlessDevice)
{
    const Bytes image = readTune(11);
    VirtualClock clock;
    const std::unique_ptr<QueuedWaveOut> device = createHeadlessQueuedWaveOut(clock);
    std::atomic<int> errors{0};
    SidPlayer player(*device, [&](std::string_view) { ++errors; });
    for (int cycle = 0; cycle < 300; ++cycle) {
        player.sidPlay(image.data(), image.size(), cycle % 5);
        player.sidResume();
        // The steps run from 0 to 0.2 s. A buffer lasts 160 ms, so one cycle in five reaches a
        // refill and the others stop before it.
        clock.advance(0.05 * (cycle % 5));
        player.sidStop();
    }
    EXPECT_EQ(errors, 0);
}

TEST(SidStreamStress, PlayStopCyclesOnSdlDummyAudio)
{
    // Must come before the device is created, because SDL reads this variable when it starts its
    // audio. The dummy driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const Bytes image = readTune(8);
    const std::unique_ptr<QueuedWaveOut> device = createSdlQueuedWaveOut("the intro tunes");
    std::atomic<int> errors{0};
    SidPlayer player(*device, [&](std::string_view) { ++errors; });
    // Opening and closing an SDL device takes tens of milliseconds, so fewer cycles here.
    for (int cycle = 0; cycle < 30; ++cycle) {
        player.sidPlay(image.data(), image.size(), 0);
        player.sidResume();
        // Mostly short cycles; every sixth one lasts past the first refill.
        std::this_thread::sleep_for(std::chrono::milliseconds(cycle % 6 == 0 ? 180 : cycle % 3));
        player.sidStop();
    }
    EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace quarnex

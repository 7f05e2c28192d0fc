// The Win32 backend of the platform services: the performance-counter clock, the two wave
// outputs on waveOut, and the error box. Only the magazine program links it.
#pragma once

#include "platform/clock.h"
#include "platform/looping_wave_out.h"
#include "platform/output_gain.h"
#include "platform/queued_wave_out.h"

#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace quarnex {

// The system's performance counter (the millisecond tick count where there is none), and
// Sleep with the system timer at its finest period while the clock exists, so that a frame
// waits to within a millisecond.
class Win32Clock final : public Clock {
public:
    Win32Clock();
    ~Win32Clock() override;
    Win32Clock(const Win32Clock&) = delete;
    Win32Clock& operator=(const Win32Clock&) = delete;

    double timerSeconds() override;
    void sleepMs(int milliseconds) override;
    void sleepUntil(double seconds) override;

private:
    double secondsPerCount_ = 0;  // 0: no performance counter
    unsigned timerPeriod_ = 0;    // the period asked of the system timer, 0 for none
};

// The SID stream on waveOut (the default device, 16-bit mono 44100 Hz). The device signals an
// event when it finishes a buffer; a notifier thread of ours hands the finished buffers back
// in the order they were written, so a done notice may render and write again (the system
// allows no waveOut calls inside its own completion callback). The listener's gain, when given,
// is applied to each buffer as it is written.
std::unique_ptr<QueuedWaveOut> createWin32QueuedWaveOut(const OutputGain* gain = nullptr);

// The XM ring on waveOut: one looping buffer (16-bit stereo 44100 Hz) whose play position the
// player polls. The device's 32-bit byte position is carried on into 64 bits. With the listener's
// gain given, the device plays a scaled copy of the ring, kept up a little behind the play
// position and made anew when the gain changes.
std::unique_ptr<LoopingWaveOut> createWin32LoopingWaveOut(const OutputGain* gain = nullptr);

// Carries a 32-bit byte counter that wraps after 4 GiB on into 64 bits: each reading is taken
// as the counter having moved forward by less than 4 GiB since the previous one.
class WrappingCounter {
public:
    uint64_t extend(uint32_t reading);
    void restart() { total_ = 0; last_ = 0; }

private:
    uint64_t total_ = 0;
    uint32_t last_ = 0;
};

// Error boxes beside the magazine: each a task-modal message box with the caption "Error" on a
// thread of its own, so the magazine draws and plays on while one is up, and one line on stderr
// as well. The boxes still up are closed when this object goes.
class Win32ErrorBoxes {
public:
    Win32ErrorBoxes() = default;
    ~Win32ErrorBoxes();
    Win32ErrorBoxes(const Win32ErrorBoxes&) = delete;
    Win32ErrorBoxes& operator=(const Win32ErrorBoxes&) = delete;
    // Returns at once; safe from any thread.
    void show(std::string_view text);

private:
    struct Box {
        void* thread;    // the thread's handle
        unsigned long id;  // and its id
    };
    std::mutex mutex_;
    std::vector<Box> boxes_;
};

}  // namespace quarnex

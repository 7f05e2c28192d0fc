// The SID tune player: plays PSID tunes on the emulated C64 (sid_emulator.h) and carries
// its samples to a queued wave output in two buffers.
#pragma once

#include "platform/error_box.h"
#include "platform/queued_wave_out.h"
#include "sid/sid_emulator.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace quarnex {

// Plays one PSID tune at a time on a queued wave output: two buffers of 8 frames, each
// rendered again whenever the device hands it back.
class SidPlayer {
public:
    static constexpr int kFramesPerBuffer = 8;
    static constexpr int kBufferSamples = kFramesPerBuffer * SidEmulator::kFrameSamples;

    SidPlayer(QueuedWaveOut& device, ErrorBox errorBox);
    ~SidPlayer();
    SidPlayer(const SidPlayer&) = delete;
    SidPlayer& operator=(const SidPlayer&) = delete;

    // Loads the tune, runs its init routine with `song` (taken as a byte), opens the device
    // paused and queues two pre-rendered buffers.
    void sidPlay(const uint8_t* image, size_t size, int song);
    // Starts or continues output; nothing when stopped.
    void sidResume();
    // Stops output and closes the device; returns only after a running refill has finished.
    void sidStop();

private:
    struct HandlerRecord {
        void (SidPlayer::*handler)(WaveHeader& header, uintptr_t user) = nullptr;
        uintptr_t user = 0;
    };

    void renderBuffer(int16_t* buffer);
    void prepareHeader(int buffer);
    void queueHeader(int buffer, void (SidPlayer::*handler)(WaveHeader&, uintptr_t),
                     uintptr_t user);
    void refillBuffer(WaveHeader& header, uintptr_t user);
    void bufferDone(WaveHeader& header);
    void showError(int code);

    QueuedWaveOut& device_;
    ErrorBox errorBox_;
    std::unique_ptr<SidEmulator> emulator_;
    bool open_ = false;
    // Held by a refill while it runs, so that sidStop can wait for it.
    std::mutex refillLock_;
    // Set by sidStop before it waits: no new refill starts, so a device that hands buffers
    // back at once cannot keep the lock from sidStop for good.
    std::atomic<bool> stopping_{false};
    HandlerRecord records_[2];
    WaveHeader headers_[2];
    int16_t buffers_[2][kBufferSamples] = {};
};

}  // namespace quarnex

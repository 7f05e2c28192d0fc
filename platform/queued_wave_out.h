// The queued wave output: the sound device the SID stream hands its buffers to.
#pragma once

#include "platform/audio_rate.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace quarnex {

// Result codes of the wave outputs; waveErrorText gives the text shown to the user.
enum WaveResult : int {
    kWaveOk = 0,
    kWaveFailed = 1,
    kWaveNoDevice = 2,
    // From open: the system has no output now, but the stream is open all the same. It holds
    // what is written and plays it once a device appears; close it like any open stream.
    kWaveWaitingForDevice = 3,
    kWaveInvalidHandle = 5,
};

std::string_view waveErrorText(int code);

// One buffer handed to a QueuedWaveOut. The device reads the samples until it hands the
// header back through the done notice; `user` belongs to the caller.
struct WaveHeader {
    const int16_t* samples = nullptr;
    size_t sampleCount = 0;
    void* user = nullptr;
};

// A device that plays queued buffers of 16-bit mono PCM at 44100 Hz one after another and
// hands every buffer back through the done notice once it has been played or reset. Where
// the notice runs is the implementation's (below); it may call write and must not call
// the other operations. Every operation returns a WaveResult.
class QueuedWaveOut {
public:
    using DoneNotice = std::function<void(WaveHeader& header)>;
    static constexpr int kSampleRate = kAudioRate;

    virtual ~QueuedWaveOut() = default;
    // Opens the device running; kWaveWaitingForDevice where the output waits for a device.
    virtual int open(DoneNotice notice) = 0;
    virtual int pause() = 0;
    virtual int restart() = 0;
    virtual int write(WaveHeader& header) = 0;
    // Hands every queued buffer back through the notice.
    virtual int reset() = 0;
    // Hands back what is still queued, like reset, and returns after the last notice. A real
    // device stays open for the next open, silent, so that switching tunes never waits for
    // the system.
    virtual int close() = 0;
};

}  // namespace quarnex

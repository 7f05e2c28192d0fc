// The SDL backend of the platform services: the audio sink on an SDL audio device, the two
// wave outputs on it, and the error box. Only the magazine program links it.
#pragma once

#include "platform/output_gain.h"
#include "platform/platform.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quarnex {

// Frames per SDL audio device buffer (46 ms at 44100 Hz): at least two periods of the sound
// servers' default quantum (PipeWire: 1024 frames at 48 kHz), so a late wake-up of our thread
// or the server's does not run the device dry and crackle.
constexpr int kSdlDeviceBufferFrames = 2048;

// An SDL audio device on the system's default output; SDL's audio subsystem is started by
// open and stopped by close. Converts to whatever the device takes. The listener's gain, when
// given, is applied to what the outputs fill in.
class SdlAudioSink final : public AudioSink {
public:
    explicit SdlAudioSink(const OutputGain* gain = nullptr) : gain_(gain) {}
    ~SdlAudioSink() override;
    bool open(int channels, Fill fill, std::string& error) override;
    void pause(bool paused) override;
    bool lost() override;
    void close() override;

private:
    static void callback(void* self, uint8_t* stream, int bytes);

    const OutputGain* gain_;
    uint32_t device_ = 0;
    Fill fill_;
};

// Holds an output's sink, so that the sink is made before the output and outlives it.
struct SdlSinkHolder {
    explicit SdlSinkHolder(const OutputGain* gain) : sink(gain) {}
    SdlAudioSink sink;
    SystemClock clock;
};

// The SID stream's queued output on the default SDL device.
class SdlQueuedWaveOut final : private SdlSinkHolder, public PulledQueuedWaveOut {
public:
    explicit SdlQueuedWaveOut(const OutputGain* gain = nullptr)
        : SdlSinkHolder(gain), PulledQueuedWaveOut(sink, "the intro tunes")
    {
    }
};

// The XM ring's looping output on the default SDL device.
class SdlLoopingWaveOut final : private SdlSinkHolder, public PulledLoopingWaveOut {
public:
    explicit SdlLoopingWaveOut(const OutputGain* gain = nullptr)
        : SdlSinkHolder(gain), PulledLoopingWaveOut(sink, clock, "the reader's music")
    {
    }
};

// Error boxes beside the magazine: each a message box with the caption "Error" in a process of
// its own, so the magazine draws and plays on while one is up. A box ends when it is closed,
// when this object goes, or with the magazine's process however that ends. Where no box can
// be shown, one line on stderr.
class SdlErrorBoxes {
public:
    SdlErrorBoxes() = default;
    ~SdlErrorBoxes();
    SdlErrorBoxes(const SdlErrorBoxes&) = delete;
    SdlErrorBoxes& operator=(const SdlErrorBoxes&) = delete;
    // Returns at once; safe from any thread.
    void show(std::string_view text);

private:
    struct Box {
        int pid;
        int lifeline;  // closing it ends the box
    };
    std::mutex mutex_;
    std::vector<Box> boxes_;
};

// In a box's process started by SdlErrorBoxes: shows the box and returns the exit status. -1
// in any other process.
int runSdlErrorBoxProcess(int argc, char** argv);

}  // namespace quarnex

// The SDL backend of the platform services: the audio sink on an SDL audio device, the two
// wave outputs on it, and the error box. Only the magazine program links it.
#pragma once

#include "platform/pulled_wave_out.h"

#include <string>
#include <string_view>

namespace quarnex {

// Frames per SDL audio device buffer (46 ms at 44100 Hz): at least two periods of the sound
// servers' default quantum (PipeWire: 1024 frames at 48 kHz), so a late wake-up of our thread
// or the server's does not run the device dry and crackle.
constexpr int kSdlDeviceBufferFrames = 2048;

// An SDL audio device on the system's default output; SDL's audio subsystem is started by
// open and stopped by close. Converts to whatever the device takes.
class SdlAudioSink final : public AudioSink {
public:
    ~SdlAudioSink() override;
    bool open(int channels, Fill fill, std::string& error) override;
    void pause(bool paused) override;
    bool lost() override;
    void close() override;

private:
    static void callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    Fill fill_;
};

// Holds an output's sink, so that the sink is made before the output and outlives it.
struct SdlSinkHolder {
    SdlAudioSink sink;
    SystemClock clock;
};

// The SID stream's queued output on the default SDL device.
class SdlQueuedWaveOut final : private SdlSinkHolder, public PulledQueuedWaveOut {
public:
    SdlQueuedWaveOut() : PulledQueuedWaveOut(sink, "the intro tunes") {}
};

// The XM ring's looping output on the default SDL device.
class SdlLoopingWaveOut final : private SdlSinkHolder, public PulledLoopingWaveOut {
public:
    SdlLoopingWaveOut() : PulledLoopingWaveOut(sink, clock, "the reader's music") {}
};

// A task-modal message box with the caption "Error".
void showSdlErrorBox(std::string_view text);

}  // namespace quarnex

// The SDL backend of the platform services: the two wave outputs on SDL audio devices and
// the error box. Only the magazine program links it.
#pragma once

#include "platform/platform.h"

#include <memory>
#include <string_view>

namespace quarnex {

// SDL2 audio device (SDL_InitSubSystem(SDL_INIT_AUDIO)) reading the ring in its callback.
class SdlLoopingWaveOut final : public LoopingWaveOut {
public:
    SdlLoopingWaveOut();
    ~SdlLoopingWaveOut() override;
    bool open() override;
    void play(const int16_t* ring, uint32_t bytes) override;
    uint64_t position() override;
    void reset() override;
    void close() override;
    bool driveOutputStep(OutputStep) override { return false; }

    struct State;

private:
    State* state_;
};

// The SDL audio device (SDL's audio subsystem is started by open and stopped by close);
// notices come from a notifier thread of ours, never from inside SDL's audio callback.
class SdlQueuedWaveOut final : public QueuedWaveOut {
public:
    SdlQueuedWaveOut();
    ~SdlQueuedWaveOut() override;
    int open(DoneNotice notice) override;
    int pause() override;
    int restart() override;
    int write(WaveHeader& header) override;
    int reset() override;
    int close() override;

private:
    class Device;
    std::unique_ptr<Device> device_;
};

// A task-modal message box with the caption "Error".
void showSdlErrorBox(std::string_view text);

}  // namespace quarnex

// The two wave outputs on a virtual clock: sound devices without a sound card, for headless
// runs, tests and the browser.
#pragma once

#include "platform/clock.h"
#include "platform/looping_wave_out.h"
#include "platform/played_samples.h"
#include "platform/queued_wave_out.h"

#include <cstdint>
#include <memory>

namespace quarnex {

// Headless device: the play position follows a VirtualClock (44100 frames per second of
// virtual time since play), and after each advance the ring's bytes up to the new position
// go to played (when given), then the output step runs on that thread.
class HeadlessLoopingWaveOut final : public LoopingWaveOut {
public:
    explicit HeadlessLoopingWaveOut(VirtualClock& clock, PlayedSamples played = {});
    ~HeadlessLoopingWaveOut() override;
    bool open() override;
    void play(const int16_t* ring, uint32_t bytes) override;
    uint64_t position() override { return position_; }
    void reset() override;
    void close() override;
    bool driveOutputStep(OutputStep step) override;

private:
    void onAdvance(double now);

    void handOverPlayed(uint64_t from, uint64_t to);

    VirtualClock& clock_;
    PlayedSamples played_;
    int listener_ = 0;
    bool playing_ = false;
    double playStart_ = 0.0;
    uint64_t position_ = 0;
    const int16_t* ring_ = nullptr;
    uint32_t ringBytes_ = 0;
    OutputStep step_;
};

// A device that plays as the virtual clock advances: the samples played go to played (when
// given), notices of played buffers run on the advancing thread inside VirtualClock::advance,
// those of reset and close on their caller.
class HeadlessQueuedWaveOut final : public QueuedWaveOut {
public:
    explicit HeadlessQueuedWaveOut(VirtualClock& clock, PlayedSamples played = {});
    ~HeadlessQueuedWaveOut() override;
    int open(DoneNotice notice) override;
    int pause() override;
    int restart() override;
    int write(WaveHeader& header) override;
    int reset() override;
    int close() override;

private:
    class State;
    std::unique_ptr<State> state_;
};

}  // namespace quarnex

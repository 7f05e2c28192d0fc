// The SID tune player: a frame-based C64 emulation (6502 interpreter over 64 KB of plain
// RAM, SID chip synthesis with a 4-bit sample channel) that plays PSID tunes, and the
// double-buffered stream that carries its samples to a queued wave output.
#pragma once

#include "platform/platform.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace quarnex {

// ---- SID chip state --------------------------------------------------------------

enum class EnvelopePhase : uint8_t { Attack, Decay, Sustain, Release };

struct SidVoice {
    // Frame parameters, taken from the registers at the start of every sidRender.
    uint32_t increment = 0;
    uint32_t pulseCompare = 0;
    uint8_t control = 0;
    bool routed = false;
    int32_t attack = 0;
    int32_t decay = 0;
    int32_t release = 0;
    int32_t sustainLevel = 0;
    // Running state.
    uint32_t phase = 0;
    int32_t level = 0;
    EnvelopePhase envelope = EnvelopePhase::Attack;
    uint32_t noiseClock = 0;
    uint32_t noiseRegister = 0xFFFFFF;
    uint8_t noiseOutput = 0;
};

struct SidFilter {
    int32_t cutoff = 0;
    int32_t resonance = 0;
    bool lowPass = false;
    bool bandPass = false;
    bool highPass = false;
    bool voice3Muted = false;
    int32_t volume = 0;
    // Running state, 16 fractional bits, kept across frames.
    int32_t hp = 0;
    int32_t bp = 0;
    int32_t lp = 0;
};

// The 4-bit sample player behind the extended registers of the SID window.
struct DigiChannel {
    struct Settings {
        uint16_t startAddress = 0;
        uint16_t endAddress = 0;
        uint8_t repeatCount = 0;
        uint16_t repeatAddress = 0;
        uint16_t period = 0;
        uint8_t nibbleOrder = 0;
    };
    Settings latched;
    Settings running;
    int32_t position = 0;
    bool active = false;
    int32_t accumulator = 0;
    int nibbleIndex = 0;
};

struct SidTune {
    uint16_t loadAddress = 0;
    uint16_t initAddress = 0;
    uint16_t playAddress = 0;
};

// ---- the emulator ----------------------------------------------------------------

// The whole emulated machine: processor, memory, SID chip and loaded tune. Large (64 KB of
// memory); create it once, on the heap.
class SidEmulator {
public:
    static constexpr uint32_t kSampleRate = 44100;
    static constexpr int kFrameSamples = 882;
    // A routine still running after its bound is cut off, so a tune that never returns
    // cannot hang its caller (the audio thread). Init routines may decrunch or build tables
    // and get a generous bound. A play call has one frame's work: a C64 frame holds fewer
    // than 10,000 instructions, so ten times that still costs the audio thread under a
    // millisecond per frame when a tune loops forever.
    static constexpr long kInitInstructionLimit = 2'000'000;
    static constexpr long kPlayInstructionLimit = 100'000;

    // PSID loading and tune control.
    void resetEmulator(uint32_t sampleRate);
    void loadPsid(const uint8_t* image, size_t size);
    void initTune(uint8_t song);
    // One play call, then `count` samples.
    void renderFrame(int16_t* out, int count);

    // 6502. callRoutine returns false when the routine was cut off at its instruction limit.
    bool callRoutine(uint16_t address, uint8_t accumulator,
                     long instructionLimit = kInitInstructionLimit);
    void cpuStep();
    uint8_t readByte(uint16_t address) const { return memory[address]; }
    void writeByte(uint16_t address, uint8_t value);

    // SID chip.
    void sidReset(uint32_t sampleRate);
    void sidWrite(int r, uint8_t value);
    void sidRender(int16_t* out, int count);
    int32_t digiMix(int32_t mixed);

    // Processor registers.
    uint8_t a = 0, x = 0, y = 0, s = 0xFF, p = 0;
    uint16_t pc = 0;

    uint8_t memory[65536] = {};

    // SID chip state.
    uint8_t registers[32] = {};
    SidVoice voices[3];
    SidFilter filter;
    uint32_t sampleRate = kSampleRate;
    uint32_t frequencyMultiplier = 0;
    int32_t cutoffMultiplier = 0;
    int32_t attackRate[16] = {};
    int32_t decayRate[16] = {};

    DigiChannel digi;
    // The sample channel's current value survives resetEmulator.
    int32_t digiValue = 0;

    SidTune tune;

private:
    void push(uint8_t value);
    uint8_t pull();
    void digiWrite(uint16_t address, uint8_t value);
    void frameSetup();
};

// ---- the player and its stream ---------------------------------------------------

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

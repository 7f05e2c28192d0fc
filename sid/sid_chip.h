// The SID chip: its register file, three voices with ADSR envelopes, the state-variable
// filter and master volume, and the 4-bit sample channel behind extra registers of its window.
#pragma once

#include "platform/audio_rate.h"

#include <cstdint>

namespace quarnex {

class MemoryMap;

// The SID's registers by their published names, as offsets in the $D400 write window, and
// the bits inside them.
namespace sid {

constexpr int kVoiceRegisters = 7;  // registers per voice: voice v's start at register 7v
constexpr int kFreqLo = 0;          // FREQ LO: low byte of the voice's frequency word
constexpr int kFreqHi = 1;          // FREQ HI: its high byte
constexpr int kPwLo = 2;            // PW LO: low byte of the pulse width (12 bits count)
constexpr int kPwHi = 3;            // PW HI: its high byte
constexpr int kControl = 4;         // CONTROL REG: gate, sync, ring mod, test, waveforms
constexpr int kAttackDecay = 5;     // ATTACK/DECAY: attack rate high nibble, decay rate low
constexpr int kSustainRelease = 6;  // SUSTAIN/RELEASE: sustain level high, release rate low
constexpr int kFcLo = 21;           // FC LO: the cutoff's low 3 bits
constexpr int kFcHi = 22;           // FC HI: the cutoff's high byte, weighed 16 (not 8) here
constexpr int kResFilt = 23;        // RES/FILT: resonance high nibble; bit v filters voice v
constexpr int kModeVol = 24;        // MODE/VOL: filter modes, voice 3 off, master volume
constexpr int kRegisterCount = 32;  // the window's 32 registers; 25 to 31 do nothing

// CONTROL REG bits.
constexpr uint8_t kGate = 0x01;     // 1 starts the attack, 0 the release
constexpr uint8_t kSync = 0x02;     // hard sync to the modulator (the voice before)
constexpr uint8_t kRingMod = 0x04;  // the modulator's top phase bit inverts the triangle
constexpr uint8_t kTest = 0x08;     // holds phase and noise register at their reset values
constexpr uint8_t kTriangle = 0x10;
constexpr uint8_t kSawtooth = 0x20;
constexpr uint8_t kPulse = 0x40;
constexpr uint8_t kNoise = 0x80;

// MODE/VOL bits.
constexpr uint8_t kVolumeMask = 0x0F;  // master volume, 0 to 15
constexpr uint8_t kLowPass = 0x10;
constexpr uint8_t kBandPass = 0x20;
constexpr uint8_t kHighPass = 0x40;
constexpr uint8_t kVoice3Off = 0x80;  // voice 3 silent, filtered or not

// The sample channel's registers, by full address (each also reaches sidWrite as 29..31).
constexpr uint16_t kDigiControl = 0xD41D;  // takes the latches over: $FD stops, $FE/$FF plays
constexpr uint16_t kDigiStartLo = 0xD41E;  // start address, low and high byte
constexpr uint16_t kDigiStartHi = 0xD41F;
constexpr uint16_t kDigiEndLo = 0xD43D;  // end address (first byte not played)
constexpr uint16_t kDigiEndHi = 0xD43E;
constexpr uint16_t kDigiRepeatCount = 0xD43F;  // how often the sample plays again
constexpr uint16_t kDigiPeriodLo = 0xD45D;     // processor cycles per nibble
constexpr uint16_t kDigiPeriodHi = 0xD45E;
constexpr uint16_t kDigiNibbleOrder = 0xD47D;  // 0: the nibble index counts up, else down
constexpr uint16_t kDigiRepeatLo = 0xD47E;     // where a repeat starts
constexpr uint16_t kDigiRepeatHi = 0xD47F;

}  // namespace sid

enum class EnvelopePhase : uint8_t {
    Attack,
    Decay,
    Sustain,
    Release,
};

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

class SidChip {
public:
    SidChip() { sidReset(kAudioRate); }

    // Sets the rate and the tables derived from it and clears every register and all voice,
    // filter and sample-channel state except the sample channel's current value.
    void sidReset(uint32_t sampleRate);
    // A write to register r (0..31) of the window.
    void sidWrite(int r, uint8_t value);
    // A write to one of the sample channel's full addresses; other addresses do nothing.
    void digiWrite(uint16_t address, uint8_t value);
    // Renders `count` samples from the registers as they stand; the sample channel reads its
    // nibbles from `memory`.
    void sidRender(int16_t* out, int count, const MemoryMap& memory);

    uint8_t registerValue(int r) const { return registers_[r]; }
    const SidVoice& voice(int v) const { return voices_[v]; }
    const SidFilter& filter() const { return filter_; }
    const DigiChannel& digiChannel() const { return digi_; }
    int32_t digiValue() const { return digiValue_; }
    uint32_t frequencyMultiplier() const { return frequencyMultiplier_; }
    int32_t cutoffMultiplier() const { return cutoffMultiplier_; }
    int32_t attackRate(int i) const { return attackRate_[i]; }
    int32_t decayRate(int i) const { return decayRate_[i]; }

private:
    void frameSetup();
    // One output sample through the active sample channel.
    int32_t digiMix(int32_t mixed, const MemoryMap& memory);

    uint8_t registers_[sid::kRegisterCount] = {};
    SidVoice voices_[3];
    SidFilter filter_;
    uint32_t sampleRate_ = 0;
    uint32_t frequencyMultiplier_ = 0;
    int32_t cutoffMultiplier_ = 0;
    int32_t attackRate_[16] = {};
    int32_t decayRate_[16] = {};
    DigiChannel digi_;
    // The sample channel's current value survives sidReset.
    int32_t digiValue_ = 0;
};

}  // namespace quarnex

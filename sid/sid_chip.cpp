// SID synthesis: three voices with ADSR, a state-variable filter, volume and the 4-bit
// sample channel, in 32-bit integer arithmetic with arithmetic right shifts. Sums that may
// leave 32 bits wrap as the 32-bit arithmetic they model; the output saturates at 16 bits,
// so a loud resonant mix clips instead of cracking across full scale.
#include "sid/sid_chip.h"

#include "sid/memory_map.h"

#include <algorithm>

namespace quarnex {
namespace {

// Seconds from zero to full level for each ATTACK setting, and from full level to zero for
// each DECAY and RELEASE setting.
constexpr float kAttackSeconds[16] = {
    0.0022528607f, 0.008009958f, 0.015769605f, 0.023779562f, 0.037296366f, 0.05506846f,
    0.06683309f, 0.0783474f, 0.09812198f, 0.24455403f, 0.48910806f, 0.7824727f,
    0.97771543f, 2.933647f, 4.889078f, 7.822725f,
};
constexpr float kDecaySeconds[16] = {
    0.008917777f, 0.024594052f, 0.04841859f, 0.07301167f, 0.11451247f, 0.16907835f,
    0.20519944f, 0.24055198f, 0.30126613f, 0.75085825f, 1.5017155f, 2.4024367f,
    3.001893f, 9.007214f, 15.010998f, 24.018211f,
};

// Over the sample rate, the frequency multiplier: the phase step of one frequency-word unit.
constexpr uint32_t kFrequencyScale = 15872000;
// Over the sample rate, the cutoff multiplier: 21.533203125 x 65536 per unit of FC HI:FC LO.
constexpr uint32_t kCutoffScale = 1411200;
constexpr double kLevelSpan = 16777216.0;       // 2^24 level units that a rate runs through
constexpr int32_t kCutoffCeiling = 65536;       // cutoff of FC HI $80 and every setting above
constexpr int32_t kResonanceBase = 78643;       // trunc(1.2 x 65536): resonance nibble 0, before >> 8
constexpr int32_t kResonanceStep = 2621;        // trunc(0.04 x 65536): less per resonance step
constexpr uint32_t kPhaseMask = 0x0FFFFFFF;     // the 28-bit phase accumulator
constexpr uint32_t kPhaseTopBit = 0x8000000;    // the cycle's second half: triangle falls, ring inverts
constexpr uint32_t kNoiseSeed = 0xFFFFFF;       // the noise register after a reset and under TEST
constexpr int32_t kFullLevel = 0xFFFFFF;        // the envelope at full scale
constexpr int32_t kReleaseFloor = 0x40000;      // a released voice stays at 1/64 of full scale
constexpr uint32_t kC64Clock = 985248;          // PAL processor clock; sample periods count its cycles
constexpr int kSilentNibble = 7;                // the sample nibble that plays as silence
constexpr int32_t kNibbleStep = 1024;           // output units per nibble step

// 32-bit two's-complement results of wider intermediate values.
int32_t wrap32(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

// The noise waveform: register bits 22, 20, 16, 13, 11, 7, 4, 2 as output bits 7 down to 0.
uint8_t noiseBits(uint32_t r)
{
    return uint8_t((r >> 22 & 1) << 7 | (r >> 20 & 1) << 6 | (r >> 16 & 1) << 5 |
                   (r >> 13 & 1) << 4 | (r >> 11 & 1) << 3 | (r >> 7 & 1) << 2 |
                   (r >> 4 & 1) << 1 | (r >> 2 & 1));
}

// One sample of a voice's oscillator against its modulator: the selected waveforms, ANDed.
uint8_t oscillatorStep(SidVoice& voice, const SidVoice& modulator)
{
    const uint8_t control = voice.control;
    voice.phase = (voice.phase + voice.increment) & kPhaseMask;
    if (control & sid::kTest) {
        voice.phase = 0;
        voice.noiseClock = 0;
        voice.noiseRegister = kNoiseSeed;
    }
    if ((control & sid::kSync) && modulator.phase < modulator.increment)
        voice.phase = uint32_t(uint64_t(modulator.phase) * voice.increment / modulator.increment);
    const uint32_t phase = voice.phase;
    uint8_t triangle = uint8_t(phase >> 19);
    if (phase >= kPhaseTopBit)
        triangle ^= 0xFF;
    const uint8_t sawtooth = uint8_t(phase >> 20);
    const uint8_t pulse = phase <= voice.pulseCompare ? 0xFF : 0x00;
    if ((phase >> 23) != voice.noiseClock) {
        voice.noiseClock = phase >> 23;
        const uint32_t r = voice.noiseRegister;
        voice.noiseRegister = r << 1 | ((r >> 22 ^ r >> 17) & 1);
        voice.noiseOutput = noiseBits(voice.noiseRegister);
    }
    if ((control & sid::kRingMod) && modulator.phase < kPhaseTopBit)
        triangle ^= 0xFF;
    uint8_t wave = 0xFF;
    if (control & sid::kTriangle)
        wave = triangle;
    if (control & sid::kSawtooth)
        wave &= sawtooth;
    if (control & sid::kPulse)
        wave &= pulse;
    if (control & sid::kNoise)
        wave &= voice.noiseOutput;
    return wave;
}

void envelopeStep(SidVoice& voice)
{
    switch (voice.envelope) {
    case EnvelopePhase::Attack:
        voice.level += voice.attack;
        if (voice.level >= kFullLevel) {
            voice.level = kFullLevel;
            voice.envelope = EnvelopePhase::Decay;
        }
        break;
    case EnvelopePhase::Decay:
        voice.level -= voice.decay;
        if (voice.level <= voice.sustainLevel) {
            voice.level = voice.sustainLevel;
            voice.envelope = EnvelopePhase::Sustain;
        }
        break;
    case EnvelopePhase::Sustain:
        if (voice.level != voice.sustainLevel)
            voice.envelope = EnvelopePhase::Decay;
        break;
    case EnvelopePhase::Release:
        voice.level -= voice.release;
        if (voice.level < kReleaseFloor)
            voice.level = kReleaseFloor;
        break;
    }
}

// One sample of the filter over the routed voices' sum; returns its selected outputs.
int32_t filterStep(SidFilter& f, int32_t filtered, int32_t cut)
{
    f.hp = wrap32(int64_t(filtered) * 65536 - int64_t(f.bp >> 8) * f.resonance - f.lp);
    f.bp = wrap32(int64_t(f.bp) + int64_t(cut) * (f.hp >> 8));
    f.lp = wrap32(int64_t(f.lp) + int64_t(cut) * (f.bp >> 8));
    int32_t mixed = 0;
    if (f.lowPass)
        mixed += f.lp >> 16;
    if (f.bandPass)
        mixed += f.bp >> 16;
    if (f.highPass)
        mixed += f.hp >> 16;
    return mixed;
}

}  // namespace

void SidChip::sidReset(uint32_t rate)
{
    sampleRate_ = rate;
    frequencyMultiplier_ = kFrequencyScale / rate;
    cutoffMultiplier_ = int32_t(kCutoffScale / rate);
    for (int i = 0; i < 16; ++i) {
        attackRate_[i] = int32_t(kLevelSpan / (double(kAttackSeconds[i]) * rate));
        decayRate_[i] = int32_t(kLevelSpan / (double(kDecaySeconds[i]) * rate));
    }
    std::fill(std::begin(registers_), std::end(registers_), uint8_t(0));
    for (SidVoice& voice : voices_)
        voice = SidVoice{};
    filter_ = SidFilter{};
    digi_ = DigiChannel{};
}

void SidChip::sidWrite(int r, uint8_t value)
{
    if (r > sid::kModeVol)
        return;
    registers_[r] = value;
    if (r < 3 * sid::kVoiceRegisters && r % sid::kVoiceRegisters == sid::kControl) {
        SidVoice& voice = voices_[r / sid::kVoiceRegisters];
        if (!(value & sid::kGate))
            voice.envelope = EnvelopePhase::Release;
        else if (voice.envelope == EnvelopePhase::Release)
            voice.envelope = EnvelopePhase::Attack;
    }
}

void SidChip::digiWrite(uint16_t address, uint8_t value)
{
    DigiChannel::Settings& latch = digi_.latched;
    auto setLow = [value](uint16_t& word) { word = uint16_t((word & 0xFF00) | value); };
    auto setHigh = [value](uint16_t& word) { word = uint16_t((word & 0x00FF) | value << 8); };
    switch (address) {
    case sid::kDigiStartLo: setLow(latch.startAddress); break;
    case sid::kDigiStartHi: setHigh(latch.startAddress); break;
    case sid::kDigiEndLo: setLow(latch.endAddress); break;
    case sid::kDigiEndHi: setHigh(latch.endAddress); break;
    case sid::kDigiRepeatCount: latch.repeatCount = value; break;
    case sid::kDigiPeriodLo: setLow(latch.period); break;
    case sid::kDigiPeriodHi: setHigh(latch.period); break;
    case sid::kDigiNibbleOrder: latch.nibbleOrder = value; break;
    case sid::kDigiRepeatLo: setLow(latch.repeatAddress); break;
    case sid::kDigiRepeatHi: setHigh(latch.repeatAddress); break;
    case sid::kDigiControl:
        digi_.running = latch;
        digi_.position = latch.startAddress;
        if (value == 0xFD)
            digi_.active = false;
        else if (value == 0xFE || value == 0xFF)
            digi_.active = true;
        break;
    default: break;
    }
}

int32_t SidChip::digiMix(int32_t mixed, const MemoryMap& memory)
{
    DigiChannel::Settings& run = digi_.running;
    if (run.period == 0)
        return mixed;
    if (digi_.position >= run.endAddress) {
        // Past the end: replay from the repeat address while repeats remain.
        if (run.repeatCount == 0) {
            digi_.active = false;
            return mixed;
        }
        --run.repeatCount;
        digi_.position = run.repeatAddress;
    }
    if (digi_.position >= run.endAddress || digi_.position < run.startAddress)
        return mixed;
    const int32_t result = wrap32(int64_t(mixed) + digiValue_);
    digi_.accumulator += int32_t(kC64Clock / run.period);
    if (digi_.accumulator > int32_t(sampleRate_)) {
        digi_.accumulator %= int32_t(sampleRate_);
        if (run.nibbleOrder == 0) {
            if (++digi_.nibbleIndex == 2) {
                digi_.nibbleIndex = 0;
                ++digi_.position;
            }
        } else if (--digi_.nibbleIndex < 0) {
            digi_.nibbleIndex = 1;
            ++digi_.position;
        }
        const uint8_t byte = memory.readByte(uint16_t(digi_.position & 0xFFFF));
        const int nibble = digi_.nibbleIndex == 1 ? byte >> 4 : byte & 0x0F;
        digiValue_ = (nibble - kSilentNibble) * kNibbleStep;
    }
    return result;
}

void SidChip::frameSetup()
{
    for (int v = 0; v < 3; ++v) {
        SidVoice& voice = voices_[v];
        const uint8_t* r = registers_ + sid::kVoiceRegisters * v;
        voice.increment = uint32_t(r[sid::kFreqLo] | r[sid::kFreqHi] << 8) * frequencyMultiplier_;
        // The 12-bit pulse width against the top 12 bits of the 28-bit phase.
        voice.pulseCompare = uint32_t((r[sid::kPwLo] | r[sid::kPwHi] << 8) & 0x0FFF) * 65536u;
        voice.control = r[sid::kControl];
        voice.routed = registers_[sid::kResFilt] >> v & 1;
        voice.attack = attackRate_[r[sid::kAttackDecay] >> 4];
        voice.decay = decayRate_[r[sid::kAttackDecay] & 15];
        voice.release = decayRate_[r[sid::kSustainRelease] & 15];
        // The sustain nibble as a level: nibble x 0x100000, so 15 sits just under full scale.
        voice.sustainLevel = int32_t(r[sid::kSustainRelease] & 0xF0) * 65536;
    }
    const int32_t cutoff = (registers_[sid::kFcHi] * 16 + (registers_[sid::kFcLo] & 7)) * cutoffMultiplier_;
    filter_.cutoff = std::min(cutoff, kCutoffCeiling);
    const uint8_t modeVolume = registers_[sid::kModeVol];
    filter_.lowPass = modeVolume & sid::kLowPass;
    filter_.bandPass = modeVolume & sid::kBandPass;
    filter_.highPass = modeVolume & sid::kHighPass;
    filter_.voice3Muted = modeVolume & sid::kVoice3Off;
    filter_.volume = modeVolume & sid::kVolumeMask;
    filter_.resonance = (kResonanceBase - kResonanceStep * (registers_[sid::kResFilt] >> 4)) >> 8;
}

void SidChip::sidRender(int16_t* out, int count, const MemoryMap& memory)
{
    frameSetup();
    SidFilter& f = filter_;
    const int32_t cut = f.cutoff >> 8;
    for (int j = 0; j < count; ++j) {
        int32_t filtered = 0;
        int32_t direct = 0;
        for (int v = 0; v < 3; ++v) {
            SidVoice& voice = voices_[v];
            const uint8_t wave = oscillatorStep(voice, voices_[(v + 2) % 3]);
            envelopeStep(voice);
            if (v == 2 && f.voice3Muted)
                continue;
            const int32_t c = ((int32_t(wave) - 128) * voice.level) >> 22;
            if (voice.routed)
                filtered += c;
            else
                direct += c;
        }
        int32_t sample = wrap32(int64_t(direct + filterStep(f, filtered, cut)) * f.volume);
        if (digi_.active)
            sample = digiMix(sample, memory);
        out[j] = int16_t(std::clamp(sample, int32_t(-32768), int32_t(32767)));
    }
}

}  // namespace quarnex

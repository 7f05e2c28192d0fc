// SID synthesis: three voices with ADSR, a state-variable filter, volume and the 4-bit
// sample channel, in 32-bit integer arithmetic with arithmetic right shifts. Sums that may
// leave 32 bits wrap as the 32-bit arithmetic they model; the output saturates at 16 bits,
// so a loud resonant mix clips instead of cracking across full scale.
#include "sid/sid.h"

#include <algorithm>

namespace quarnex {
namespace {

// Seconds for the level to climb from 0 to 2^24, indexed by a 4-bit register value. The table
// after it serves both decay and release.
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

constexpr uint32_t kPhaseMask = 0x0FFFFFFF;
constexpr int32_t kFullLevel = 0xFFFFFF;
// Release stops here instead of at 0, so a released voice still adds between -8 and 7 to the mix.
constexpr int32_t kReleaseFloor = 0x40000;
constexpr uint32_t kC64Clock = 985248;

constexpr uint8_t kGate = 0x01, kSync = 0x02, kRing = 0x04, kTest = 0x08;
constexpr uint8_t kTriangle = 0x10, kSawtooth = 0x20, kPulse = 0x40, kNoise = 0x80;

// 32-bit two's-complement results of wider intermediate values.
int32_t wrap32(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

uint8_t noiseBits(uint32_t r)
{
    return uint8_t((r >> 22 & 1) << 7 | (r >> 20 & 1) << 6 | (r >> 16 & 1) << 5 |
                   (r >> 13 & 1) << 4 | (r >> 11 & 1) << 3 | (r >> 7 & 1) << 2 |
                   (r >> 4 & 1) << 1 | (r >> 2 & 1));
}

}  // namespace

void SidEmulator::sidReset(uint32_t rate)
{
    sampleRate = rate;
    frequencyMultiplier = 15872000u / rate;
    cutoffMultiplier = int32_t(1411200u / rate);
    // Turns times into level steps per sample, so rate must not be 0. At 44100 the shortest attack
    // lasts 99.35 samples, a step of about 168,900, and reaches full level on the 100th sample.
    for (int i = 0; i < 16; ++i) {
        attackRate[i] = int32_t(16777216.0 / (double(kAttackSeconds[i]) * rate));
        decayRate[i] = int32_t(16777216.0 / (double(kDecaySeconds[i]) * rate));
    }
    for (uint8_t& r : registers)
        r = 0;
    for (SidVoice& voice : voices)
        voice = SidVoice{};
    filter = SidFilter{};
    digi = DigiChannel{};
}

// Gate changes act at the moment of the write, while the other settings wait for frameSetup. A
// play call that clears and then sets the gate therefore restarts the attack, which climbs from
// the current level.
void SidEmulator::sidWrite(int r, uint8_t value)
{
    if (r > 24)
        return;
    registers[r] = value;
    if (r <= 20 && r % 7 == 4) {
        SidVoice& voice = voices[r / 7];
        if (!(value & kGate))
            voice.envelope = EnvelopePhase::Release;
        else if (voice.envelope == EnvelopePhase::Release)
            voice.envelope = EnvelopePhase::Attack;
    }
}

// Writes collect in the latched settings and only 0xD41D copies them to the running ones, so the
// next sample can be prepared while one plays.
void SidEmulator::digiWrite(uint16_t address, uint8_t value)
{
    DigiChannel::Settings& latch = digi.latched;
    auto setLow = [value](uint16_t& word) { word = uint16_t((word & 0xFF00) | value); };
    auto setHigh = [value](uint16_t& word) { word = uint16_t((word & 0x00FF) | value << 8); };
    switch (address) {
    case 0xD41E: setLow(latch.startAddress); break;
    case 0xD41F: setHigh(latch.startAddress); break;
    case 0xD43D: setLow(latch.endAddress); break;
    case 0xD43E: setHigh(latch.endAddress); break;
    case 0xD43F: latch.repeatCount = value; break;
    case 0xD45D: setLow(latch.period); break;
    case 0xD45E: setHigh(latch.period); break;
    case 0xD47D: latch.nibbleOrder = value; break;
    case 0xD47E: setLow(latch.repeatAddress); break;
    case 0xD47F: setHigh(latch.repeatAddress); break;
    // Values other than 0xFD, 0xFE and 0xFF reload the settings and position but leave the channel
    // on or off as it was.
    case 0xD41D:
        digi.running = latch;
        digi.position = latch.startAddress;
        if (value == 0xFD)
            digi.active = false;
        else if (value == 0xFE || value == 0xFF)
            digi.active = true;
        break;
    default: break;
    }
}

// Works on a value already scaled by the volume register, which therefore does not affect this
// channel. A period of 0 passes the input through, because the period is a divisor below.
int32_t SidEmulator::digiMix(int32_t mixed)
{
    DigiChannel::Settings& run = digi.running;
    if (!digi.active || run.period == 0)
        return mixed;
    if (digi.position >= run.endAddress) {
        // Past the end: replay from the repeat address while repeats remain.
        if (run.repeatCount == 0) {
            digi.active = false;
            return mixed;
        }
        --run.repeatCount;
        digi.position = run.repeatAddress;
    }
    // The repeat address may lie outside the range. At or past the end it uses up one repeat per
    // output sample; below the start the channel stays active but adds nothing until it is
    // triggered again.
    if (digi.position >= run.endAddress || digi.position < run.startAddress)
        return mixed;
    const int32_t result = wrap32(int64_t(mixed) + digiValue);
    // From 0, a period of 123 adds 8010 per sample; the sixth brings 48060, above 44100, so a
    // nibble is taken and 3960 carried over. The remainder discards surplus steps, so one sample
    // takes at most one nibble.
    digi.accumulator += int32_t(kC64Clock / run.period);
    if (digi.accumulator > int32_t(sampleRate)) {
        digi.accumulator %= int32_t(sampleRate);
        // Index 1 selects the high nibble. Order 0 goes from low to high within a byte, other
        // values from high to low.
        if (run.nibbleOrder == 0) {
            if (++digi.nibbleIndex == 2) {
                digi.nibbleIndex = 0;
                ++digi.position;
            }
        } else if (--digi.nibbleIndex < 0) {
            digi.nibbleIndex = 1;
            ++digi.position;
        }
        const uint8_t byte = memory[digi.position & 0xFFFF];
        const int nibble = digi.nibbleIndex == 1 ? byte >> 4 : byte & 0x0F;
        // Nibbles 0 to 15 become -7168 to 8192, heard from the next sample on because result is
        // already formed.
        digiValue = (nibble - 7) * 1024;
    }
    return result;
}

// Runs once per sidRender, so of several writes to a register in one play call only the last
// shapes these parameters.
void SidEmulator::frameSetup()
{
    for (int v = 0; v < 3; ++v) {
        SidVoice& voice = voices[v];
        const uint8_t* r = registers + 7 * v;
        voice.increment = uint32_t(r[0] | r[1] << 8) * frequencyMultiplier;
        voice.pulseCompare = uint32_t((r[2] | r[3] << 8) & 0x0FFF) * 65536u;
        voice.control = r[4];
        voice.routed = registers[23] >> v & 1;
        voice.attack = attackRate[r[5] >> 4];
        voice.decay = decayRate[r[5] & 15];
        voice.release = decayRate[r[6] & 15];
        voice.sustainLevel = int32_t(r[6] & 0xF0) * 65536;
    }
    // At 44100 the multiplier is 32: a high byte of 64 gives 32768, and from 128 up the limit of
    // 65536, a filter coefficient of 1.0, applies.
    int32_t cutoff = (registers[22] * 16 + (registers[21] & 7)) * cutoffMultiplier;
    filter.cutoff = cutoff > 65536 ? 65536 : cutoff;
    const uint8_t modeVolume = registers[24];
    filter.lowPass = modeVolume & 0x10;
    filter.bandPass = modeVolume & 0x20;
    filter.highPass = modeVolume & 0x40;
    filter.voice3Muted = modeVolume & 0x80;
    filter.volume = modeVolume & 15;
    // This is a damping factor, so it falls as the register nibble rises: 0 gives 307, 15 gives
    // 153 and a sharper peak.
    filter.resonance = (78643 - 2621 * (registers[23] >> 4)) >> 8;
}

void SidEmulator::sidRender(int16_t* out, int count)
{
    frameSetup();
    SidFilter& f = filter;
    const int32_t cut = f.cutoff >> 8;
    for (int j = 0; j < count; ++j) {
        int32_t filtered = 0;
        int32_t direct = 0;
        for (int v = 0; v < 3; ++v) {
            SidVoice& voice = voices[v];
            // Voices 0, 1 and 2 are modulated by 2, 0 and 1. Voice 0 therefore sees its modulator
            // as the previous sample left it.
            const SidVoice& modulator = voices[(v + 2) % 3];
            const uint8_t control = voice.control;
            voice.phase = (voice.phase + voice.increment) & kPhaseMask;
            if (control & kTest) {
                voice.phase = 0;
                voice.noiseClock = 0;
                voice.noiseRegister = 0xFFFFFF;
            }
            // A modulator phase below its increment is taken as a wrap, which also rules out
            // dividing by 0. The overshoot is carried over in proportion: 100 out of 400 puts a
            // voice with increment 1200 at 300.
            if ((control & kSync) && modulator.phase < modulator.increment)
                voice.phase = uint32_t(uint64_t(modulator.phase) * voice.increment /
                                       modulator.increment);
            const uint32_t phase = voice.phase;
            // The cast drops the top phase bit and the inversion folds the second half back:
            // 0x4000000 gives 0x80, 0xC000000 gives 0x7F.
            uint8_t triangle = uint8_t(phase >> 19);
            if (phase >= 0x8000000)
                triangle ^= 0xFF;
            const uint8_t sawtooth = uint8_t(phase >> 20);
            const uint8_t pulse = phase <= voice.pulseCompare ? 0xFF : 0x00;
            if ((phase >> 23) != voice.noiseClock) {
                voice.noiseClock = phase >> 23;
                const uint32_t r = voice.noiseRegister;
                voice.noiseRegister = r << 1 | ((r >> 22 ^ r >> 17) & 1);
                voice.noiseOutput = noiseBits(voice.noiseRegister);
            }
            if ((control & kRing) && modulator.phase < 0x8000000)
                triangle ^= 0xFF;
            // Selected waveforms are combined by AND, hence the start at all ones. With none
            // selected the voice holds a constant 127 times its level.
            uint8_t wave = 0xFF;
            if (control & kTriangle)
                wave = triangle;
            if (control & kSawtooth)
                wave &= sawtooth;
            if (control & kPulse)
                wave &= pulse;
            if (control & kNoise)
                wave &= voice.noiseOutput;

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
                // Follows a sustain register changed during a note: a lower level is reached at
                // the decay rate, a higher one in a single decay step.
                if (voice.level != voice.sustainLevel)
                    voice.envelope = EnvelopePhase::Decay;
                break;
            case EnvelopePhase::Release:
                voice.level -= voice.release;
                if (voice.level < kReleaseFloor)
                    voice.level = kReleaseFloor;
                break;
            }

            // Skips only the mixing; the phase has already advanced, so a muted voice 3 still
            // drives sync and ring modulation of voice 0.
            if (v == 2 && f.voice3Muted)
                continue;
            // The product just fits 32 bits, as 128 * 0xFFFFFF is below 2^31, and a voice ends up
            // between -512 and 507.
            const int32_t c = ((int32_t(wave) - 128) * voice.level) >> 22;
            if (voice.routed)
                filtered += c;
            else
                direct += c;
        }

        // The order matters: hp uses the band and low values of the previous sample, then bp uses
        // the new hp and lp the new bp.
        f.hp = wrap32(int64_t(filtered) * 65536 - int64_t(f.bp >> 8) * f.resonance - f.lp);
        f.bp = wrap32(int64_t(f.bp) + int64_t(cut) * (f.hp >> 8));
        f.lp = wrap32(int64_t(f.lp) + int64_t(cut) * (f.bp >> 8));
        // With no filter mode selected this stays 0, so voices routed to the filter are silent.
        int32_t mixed = 0;
        if (f.lowPass)
            mixed += f.lp >> 16;
        if (f.bandPass)
            mixed += f.bp >> 16;
        if (f.highPass)
            mixed += f.hp >> 16;
        int32_t sample = wrap32(int64_t(direct + mixed) * f.volume);
        sample = digiMix(sample);
        // Three unfiltered voices reach at most 512 * 3 * 15 = 23040 in size and the sample
        // channel 8192, which fits; the filter can exceed the range.
        out[j] = int16_t(std::clamp(sample, int32_t(-32768), int32_t(32767)));
    }
}

}  // namespace quarnex

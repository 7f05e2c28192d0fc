/*
 * Computes the song's signed 8-bit samples from formulas, working in doubles around -1 to 1 and
 * converting through toSample. Tones are a single looping wave cycle; the drums are one-shot
 * sounds shaped by exponential decay, with noise drawn from a generator seeded by the caller.
 */
#include "tools/modgen/instruments.h"

#include <algorithm>
#include <cmath>

namespace quarnex::modgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSampleRate = 8363.0;

int8_t toSample(double v)
{
    // Peaks beyond full scale are flattened rather than wrapped: 1.2 becomes 152 and then 127. The
    // range is symmetric, so -128 is not produced.
    return int8_t(std::clamp(std::lround(v * 127.0), -127L, 127L));
}

// phase is the position in the cycle, from 0 up to but not including 1.
double waveValue(Wave wave, double phase)
{
    switch (wave) {
    case Wave::Square: return phase < 0.5 ? 0.8 : -0.8;
    case Wave::Pulse25: return phase < 0.25 ? 0.8 : -0.8;
    case Wave::Pulse12: return phase < 0.125 ? 0.8 : -0.8;
    case Wave::Saw: return 0.9 * (2.0 * phase - 1.0);
    case Wave::Triangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::Sine: return std::sin(2.0 * kPi * phase);
    }
    return 0.0;
}

// Deterministic noise, so the modules regenerate byte for byte.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    double next()
    {
        state_ = state_ * 1103515245u + 12345u;
        // Maps 0 to -1.0 and 32767 to 1.0.
        return double((state_ >> 16) & 0x7FFF) / 16383.5 - 1.0;
    }

private:
    uint32_t state_;
};

}  // namespace

Instrument toneInstrument(const std::string& name, Wave wave, uint8_t volume)
{
    Instrument in;
    in.name = name;
    constexpr int kCycle = 32;
    // The division leaves out phase 1.0, which would repeat the first sample at the loop point.
    // Pulse12 is high for 4 of the 32 samples.
    for (int i = 0; i < kCycle; ++i)
        in.sample.push_back(toSample(waveValue(wave, i / double(kCycle))));
    in.loop = true;
    in.loopStart = 0;
    in.loopLength = kCycle;
    in.volume = volume;
    return in;
}

Instrument kickInstrument(uint32_t seed)
{
    Instrument in;
    in.name = "thump";
    Noise noise(seed);
    double phase = 0.0;
    const int length = 2400;
    for (int i = 0; i < length; ++i) {
        const double t = i / kSampleRate;
        const double frequency = 45.0 + 110.0 * std::exp(-t * 30.0);
        // The pitch falls from 155 Hz towards 45 Hz, so the phase is summed sample by sample;
        // multiplying the current frequency by t would bend the pitch wrongly.
        phase += frequency / kSampleRate;
        const double envelope = std::exp(-t * 9.0);
        // Noise in the first 40 samples, about 5 ms, gives the attack.
        const double click = i < 40 ? 0.3 * noise.next() : 0.0;
        in.sample.push_back(toSample(envelope * std::sin(2.0 * kPi * phase) + click));
    }
    in.volume = 64;
    return in;
}

Instrument snareInstrument(uint32_t seed)
{
    Instrument in;
    in.name = "crack";
    Noise noise(seed);
    const int length = 2600;
    for (int i = 0; i < length; ++i) {
        const double t = i / kSampleRate;
        // The 190 Hz body dies away faster than the noise, which is left to form the tail.
        const double tone = 0.4 * std::sin(2.0 * kPi * 190.0 * t) * std::exp(-t * 25.0);
        in.sample.push_back(toSample(0.7 * noise.next() * std::exp(-t * 14.0) + tone));
    }
    in.volume = 48;
    return in;
}

Instrument hatInstrument(uint32_t seed)
{
    Instrument in;
    in.name = "tick";
    Noise noise(seed);
    double previous = 0.0;
    const int length = 700;
    for (int i = 0; i < length; ++i) {
        const double t = i / kSampleRate;
        const double n = noise.next();
        // Taking the difference between neighbouring noise values weakens the low frequencies and
        // leaves a bright hiss. It can reach 2.0, so 0.6 times it may be clamped by toSample.
        in.sample.push_back(toSample(0.6 * (n - previous) * std::exp(-t * 45.0)));
        previous = n;
    }
    in.volume = 32;
    return in;
}

}  // namespace quarnex::modgen

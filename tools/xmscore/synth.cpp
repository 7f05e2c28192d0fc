/*
 * Renders an instrument recipe into signed 8-bit sample data with its loop and tuning.
 * synthesize() takes rate, length and loop from timingOf(), then sums the layers into one buffer
 * of doubles through addOscillator() or addNoise(). Tonal layers are built harmonic by harmonic,
 * with their filters applied as gains, while noise runs through Biquad objects that carry history
 * from frame to frame. Drive, the instrument filter, the end fade and scaling to the peak follow
 * in that order, each working on the previous result.
 */
#include "tools/xmscore/synth.h"

#include <algorithm>
#include <cmath>

namespace quarnex::xmscore {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kXmBaseRate = 8363.0;  // the C-4 rate of a sample with relative note 0
constexpr int kMaxHarmonics = 256;
constexpr double kEndFadeSeconds = 0.002;

// Level of an attack-decay-sustain envelope t seconds after the layer starts: a straight
// rise over the attack, then a curve that reaches the sustain level exactly when the decay ends.
double envelope(double t, double attack, double decay, double sustain)
{
    // With an attack of 0 and t not negative this test fails, so the division is not reached with
    // a zero divisor. The FM index envelope relies on that.
    if (t < attack)
        return t / attack;
    if (decay <= 0)
        return 1.0;
    const double u = t - attack;
    if (u >= decay)
        return sustain;
    // The cube makes the fall steep at first: with sustain 0.2, half of the decay leaves 0.2 + 0.8
    // * 0.125 = 0.3.
    const double left = 1.0 - u / decay;
    return sustain + (1.0 - sustain) * left * left * left;
}

// A glide from `from` to `to` that starts fast and settles exactly after `time`.
double glide(double t, double from, double to, double time)
{
    // A time of 0 means an immediate jump to the target, and it also keeps the division below away
    // from zero.
    if (time <= 0 || t >= time)
        return to;
    const double left = 1.0 - t / time;
    // Going from 440 to 220, the halfway point is already at 220 + 220 * 0.25 = 275.
    return to + (from - to) * left * left;
}

// Signed Fourier amplitude of harmonic h, counted from 1. The sign matters because the harmonics
// are summed as sines: Triangle is positive for h = 1, 5, 9 and negative for 3, 7, 11. An Additive
// layer reads partials[h - 1], and harmonics past the end of that list are silent.
double harmonicLevel(const Layer& layer, int h)
{
    switch (layer.wave) {
    case Wave::Sine:
        return h == 1 ? 1.0 : 0.0;
    case Wave::Saw:
        return (h % 2 ? 2.0 : -2.0) / (kPi * h);
    case Wave::Square:
        return h % 2 ? 4.0 / (kPi * h) : 0.0;
    case Wave::Triangle:
        return h % 2 ? (h % 4 == 1 ? 8.0 : -8.0) / (kPi * kPi * h * h) : 0.0;
    case Wave::Pulse:
        return 2.0 * std::sin(kPi * h * layer.duty) / (kPi * h);
    case Wave::Additive:
        return size_t(h) <= layer.partials.size() ? layer.partials[size_t(h - 1)] : 0.0;
    case Wave::Noise:
        break;
    }
    return 0.0;
}

// Upper bound for the harmonic loop; bandLimit() usually ends it sooner. At cycle 64 a layer
// playing the note itself crosses 0.47 of the rate at h = 30.08, so 30 harmonics remain of the
// 256.
int harmonicCount(const Layer& layer)
{
    if (layer.wave == Wave::Sine)
        return 1;
    if (layer.wave == Wave::Additive)
        return int(layer.partials.size());
    return kMaxHarmonics;
}

// Two-pole responses, applied to each harmonic so that a looped sample stays periodic.
double lowpassGain(double f, double cutoff)
{
    // A cutoff of 0 means the filter is off, so the harmonic passes unchanged. Otherwise the gain
    // is 0.707 at the cutoff and about 0.24 one octave above it.
    if (cutoff <= 0)
        return 1.0;
    const double r = f / cutoff;
    return 1.0 / std::sqrt(1.0 + r * r * r * r);
}

double highpassGain(double f, double cutoff)
{
    if (cutoff <= 0)
        return 1.0;
    const double r = f / cutoff;
    return r * r / std::sqrt(1.0 + r * r * r * r);
}

// Harmonics fade out just below the sample's Nyquist limit instead of folding back.
double bandLimit(double f, double rate)
{
    // Full gain up to 0.42 of the rate, then a straight fall to 0 at 0.47. At 16744 Hz that runs
    // from about 7032 to 7870 Hz.
    return std::clamp((0.47 * rate - f) / (0.05 * rate), 0.0, 1.0);
}

// Second-order filter (the usual audio cookbook forms), run over a whole buffer.
class Biquad {
public:
    Biquad(FilterKind kind, double frequency, double q, double rate) { set(kind, frequency, q, rate); }

    // Replaces the coefficients but leaves the stored inputs and outputs alone, so addNoise() can
    // move the cutoff on every frame without restarting the filter.
    void set(FilterKind kind, double frequency, double q, double rate)
    {
        // Staying below half the rate keeps w under pi, where sin(w), and with it alpha, would
        // drop to zero.
        const double w = 2.0 * kPi * std::min(frequency, 0.49 * rate) / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
        case FilterKind::Lowpass:
            b0 = b2 = (1.0 - c) / 2.0;
            b1 = 1.0 - c;
            break;
        case FilterKind::Highpass:
            b0 = b2 = (1.0 + c) / 2.0;
            b1 = -(1.0 + c);
            break;
        case FilterKind::Bandpass:
            b0 = alpha;
            b2 = -alpha;
            break;
        case FilterKind::None:
            b0 = 1.0 + alpha;
            break;
        }
        const double a0 = 1.0 + alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2.0 * c / a0;
        a2_ = (1.0 - alpha) / a0;
    }

    double run(double x)
    {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A small fixed generator, so that noise is the same on every run and machine.
class NoiseSource {
public:
    // Unsigned arithmetic wraps here by design. The multiplier puts the consecutive seeds that
    // synthesize() hands out at widely separated starting states.
    explicit NoiseSource(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}

    double next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state to the range from -1 up to, but not including, 1.
        return double(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_;
};

// Frame counts shared by the layer renderers. With a loop, frames equals loopStart + loopLength;
// without one, both loop fields stay 0.
struct Timing {
    double rate = 0;
    size_t frames = 0;
    bool loop = false;
    size_t loopStart = 0;
    size_t loopLength = 0;
};

// With a loop, every frequency is moved to a whole number of cycles per loop, so the loop
// is seamless; the shift is at most half a cycle per loop.
double fitLoop(double frequency, const Timing& timing)
{
    if (!timing.loop)
        return frequency;
    // With a loop of 640 frames at 16744 Hz, 300 Hz makes 11.47 cycles and becomes 11, or about
    // 287.8 Hz. The minimum of one cycle keeps very low frequencies from rounding to 0.
    const double cycles = std::max(1.0, std::round(frequency * double(timing.loopLength) / timing.rate));
    return cycles * timing.rate / double(timing.loopLength);
}

void addOscillator(const Layer& layer, const Timing& timing, std::vector<double>& mix)
{
    const double unit = layer.absolute ? 1.0 : kMiddleC;
    const int harmonics = harmonicCount(layer);
    std::vector<double> levels(size_t(harmonics) + 1);
    for (int h = 1; h <= harmonics; ++h)
        levels[size_t(h)] = harmonicLevel(layer, h);
    // Every chord note is rendered once per unison voice, and the sum is divided by this count, so
    // adding voices does not raise the layer's level by itself.
    const size_t voices = layer.chord.size() * size_t(layer.unison);
    for (double interval : layer.chord) {
        for (int u = 0; u < layer.unison; ++u) {
            // Spreads the voices evenly around the note: three voices with unisonCents 10 get -10,
            // 0 and +10. A single voice skips the formula, which would divide by zero.
            const double cents =
                layer.unison > 1 ? layer.unisonCents * (2.0 * u / (layer.unison - 1) - 1.0) : 0.0;
            const double shift = std::pow(2.0, interval / 12.0 + cents / 1200.0);
            const double start = fitLoop(layer.frequency * unit * shift, timing);
            const double end = layer.sweepTo > 0 ? fitLoop(layer.sweepTo * unit * shift, timing) : start;
            // The modulator is fitted to the loop at the final frequency, then kept as a ratio so
            // that it follows the carrier through a sweep. With 10 carrier cycles per loop, a
            // ratio of 1.44 becomes 14 cycles, or 1.4.
            const double modulatorRatio =
                layer.fmIndex > 0 ? fitLoop(layer.fmRatio * end, timing) / end : 0.0;
            double phase = 0, modulatorPhase = 0;
            for (size_t i = 0; i < timing.frames; ++i) {
                const double t = double(i) / timing.rate - layer.delay;
                // Frames before the delay leave both phases untouched, so the layer starts from
                // phase 0 whenever it comes in.
                if (t < 0)
                    continue;
                const double f = glide(t, start, end, layer.sweepTime);
                double angle = 2.0 * kPi * phase;
                if (layer.fmIndex > 0) {
                    const double index =
                        layer.fmIndex * (layer.fmDecay > 0 ? envelope(t, 0, layer.fmDecay, layer.fmSustain) : 1.0);
                    angle += index * std::sin(2.0 * kPi * modulatorPhase);
                }
                const double cutoff =
                    layer.lowpassTo > 0 ? glide(t, layer.lowpass, layer.lowpassTo, layer.lowpassTime) : layer.lowpass;
                // sin(h * angle) for every harmonic by the Chebyshev recurrence.
                const double s1 = std::sin(angle), c1 = std::cos(angle);
                // Starts from sin(0) and sin(angle); each step then forms sin((h + 1) * angle) as
                // 2 * cos(angle) * sin(h * angle) - sin((h - 1) * angle).
                double previous = 0, current = s1, sum = 0;
                for (int h = 1; h <= harmonics; ++h) {
                    const double fh = f * h;
                    const double limit = bandLimit(fh, timing.rate);
                    // fh grows with h, so once one harmonic is beyond the limit the rest are too.
                    if (limit <= 0)
                        break;
                    // Silent harmonics skip the gain work, but the recurrence below must still
                    // advance past them.
                    if (levels[size_t(h)] != 0)
                        sum += levels[size_t(h)] * current * limit * lowpassGain(fh, cutoff) *
                               highpassGain(fh, layer.highpass);
                    const double next = 2.0 * c1 * current - previous;
                    previous = current;
                    current = next;
                }
                mix[i] += sum * layer.amp * envelope(t, layer.attack, layer.decay, layer.sustain) / double(voices);
                // Phase is accumulated rather than computed as f * t, which keeps the wave
                // continuous while f glides. Dropping whole cycles preserves precision in long
                // samples.
                phase += f / timing.rate;
                phase -= std::floor(phase);
                modulatorPhase += f * modulatorRatio / timing.rate;
                modulatorPhase -= std::floor(modulatorPhase);
            }
        }
    }
}

void addNoise(const Layer& layer, uint32_t seed, const Timing& timing, std::vector<double>& mix)
{
    NoiseSource noise(seed);
    const double q = layer.q;
    // All three filters are constructed even when the layer leaves them off; the 10 Hz floor gives
    // those a usable frequency.
    Biquad highpass(FilterKind::Highpass, std::max(layer.highpass, 10.0), 0.707, timing.rate);
    Biquad lowpass(FilterKind::Lowpass, std::max(layer.lowpass, 10.0), 0.707, timing.rate);
    Biquad bandpass(FilterKind::Bandpass, std::max(layer.bandpass, 10.0), q, timing.rate);
    double held = noise.next(), hold = 0;
    for (size_t i = 0; i < timing.frames; ++i) {
        const double t = double(i) / timing.rate - layer.delay;
        if (t < 0)
            continue;
        double x = held;
        if (layer.noiseRate > 0) {
            // hold gathers fractions of a noise period. At a quarter of the sample rate a new
            // value is drawn on every fourth frame and heard from the next one, since x was taken
            // first.
            hold += layer.noiseRate / timing.rate;
            if (hold >= 1.0) {
                hold -= std::floor(hold);
                held = noise.next();
            }
        } else {
            held = noise.next();
        }
        if (layer.highpass > 0)
            x = highpass.run(x);
        if (layer.lowpass > 0) {
            if (layer.lowpassTo > 0)
                lowpass.set(FilterKind::Lowpass, glide(t, layer.lowpass, layer.lowpassTo, layer.lowpassTime), 0.707,
                            timing.rate);
            x = lowpass.run(x);
        }
        if (layer.bandpass > 0)
            x = bandpass.run(x);
        mix[i] += x * layer.amp * envelope(t, layer.attack, layer.decay, layer.sustain);
    }
}

Timing timingOf(const Instrument& in)
{
    Timing timing;
    timing.rate = sampleRate(in);
    if (in.loop) {
        timing.loop = true;
        timing.loopStart = size_t(std::lround(in.loopStart * timing.rate));
        // cycle is the number of frames in one C-4 cycle, so the loop holds whole cycles exactly:
        // 10 cycles of 64 give 640 frames. The sample ends with the loop, and in.length plays no
        // part.
        timing.loopLength = size_t(in.loopCycles) * size_t(in.cycle);
        timing.frames = timing.loopStart + timing.loopLength;
        return timing;
    }
    double seconds = in.length;
    // Without a length the sample lasts until the latest layer finishes: delay 0.1, attack 0.01
    // and decay 0.5 give 0.61 seconds.
    if (seconds <= 0)
        for (const Layer& layer : in.layers)
            seconds = std::max(seconds, layer.delay + layer.attack + layer.decay);
    timing.frames = std::max<size_t>(1, size_t(std::lround(seconds * timing.rate)));
    return timing;
}

}  // namespace

double sampleRate(const Instrument& instrument)
{
    return kMiddleC * instrument.cycle;
}

size_t sampleFrames(const Instrument& instrument)
{
    return timingOf(instrument).frames;
}

SampleData synthesize(const Instrument& in)
{
    const Timing timing = timingOf(in);
    std::vector<double> mix(timing.frames, 0.0);
    // Layers get consecutive seeds, and oscillator layers count too, so inserting or reordering
    // layers changes the noise of those after them.
    uint32_t layerSeed = in.seed * 97u;
    for (const Layer& layer : in.layers) {
        ++layerSeed;
        if (layer.wave == Wave::Noise)
            addNoise(layer, layerSeed, timing, mix);
        else
            addOscillator(layer, timing, mix);
    }

    const auto peakOf = [&mix]() {
        double peak = 0;
        for (double x : mix)
            peak = std::max(peak, std::fabs(x));
        return peak;
    };
    // Dividing by the peak first makes the amount of saturation independent of the layer levels:
    // with drive 2 the peak becomes tanh(2), about 0.96, and half the peak becomes 0.76.
    if (in.drive > 0) {
        const double peak = peakOf();
        if (peak > 0)
            for (double& x : mix)
                x = std::tanh(in.drive * x / peak);
    }
    if (in.filter != FilterKind::None) {
        Biquad filter(in.filter, in.filterFrequency, in.filterQ, timing.rate);
        for (double& x : mix)
            x = filter.run(x);
    }
    // A looped sample ends on its last loop frame, so a fade there would be heard on every pass.
    if (!timing.loop) {
        // At 16744 Hz the fade covers 33 frames and brings the last one to 0. Samples under four
        // frames get a fade of 0, and the loop with its division does not run.
        const size_t fade = std::min(timing.frames / 4, size_t(std::lround(kEndFadeSeconds * timing.rate)));
        for (size_t k = 0; k < fade; ++k)
            mix[timing.frames - 1 - k] *= double(k) / double(fade);
    }

    SampleData out;
    const double peak = peakOf();
    // A silent mix keeps a scale of 0 instead of dividing by zero. Gain 1 puts the peak at 127;
    // larger gains are cut off by the clamp below.
    const double scale = peak > 0 ? in.gain * 127.0 / peak : 0.0;
    out.data.resize(timing.frames);
    for (size_t i = 0; i < timing.frames; ++i)
        out.data[i] = int8_t(std::clamp(std::lround(mix[i] * scale), -128L, 127L));
    out.loop = timing.loop;
    out.loopStart = uint32_t(timing.loopStart);
    out.loopLength = uint32_t(timing.loopLength);
    // Splits the rate into whole semitones and 128ths. Cycle 64 gives 12.019 semitones above the
    // base rate: relative note 12, finetune 2.
    const double semitones = 12.0 * std::log2(timing.rate / kXmBaseRate);
    const long relative = std::lround(semitones);
    out.relativeNote = int8_t(relative);
    out.finetune = int8_t(std::clamp(std::lround((semitones - double(relative)) * 128.0), -128L, 127L));
    return out;
}

}  // namespace quarnex::xmscore

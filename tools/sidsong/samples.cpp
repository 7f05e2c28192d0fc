// Drum samples for the sample channel, made from a few numbers: a tone that falls from one
// pitch to another, a share of noise, an exponential decay, quantised to 4 bits.
#include "tools/sidsong/compile.h"

#include <algorithm>
#include <cmath>

namespace quarnex::sidsong {

int samplePeriod(int rate)
{
    return int(std::lround(985248.0 / rate));
}

std::vector<uint8_t> renderSample(const Sample& sample)
{
    constexpr double kPi = 3.14159265358979323846;
    const int count = std::max(2, sample.rate * sample.lengthMs / 1000) & ~1;
    std::vector<int> nibbles;
    uint32_t noise = 0x7FFFF8;       // a fixed shift register, so the same score gives the same bytes
    double phase = 0.0;
    const double level = sample.level / 100.0;
    const double noiseShare = sample.noise / 100.0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / sample.rate;
        const double progress = double(i) / count;
        double tone = 0.0;
        if (sample.toneFrom > 0) {
            const double hertz = sample.toneFrom * std::pow(sample.toneTo / sample.toneFrom, progress);
            phase += 2 * kPi * hertz / sample.rate;
            tone = std::sin(phase);
        }
        noise = (noise << 1 | ((noise >> 22 ^ noise >> 17) & 1)) & 0x7FFFFF;
        const double white = double(noise & 0xFF) / 127.5 - 1.0;
        const double envelope = std::exp(-1000.0 * t / sample.decayMs);
        const double value = level * envelope * ((1.0 - noiseShare) * tone + noiseShare * white);
        nibbles.push_back(std::clamp(int(std::lround(7.0 + 7.0 * value)), 0, 14));
    }
    std::vector<uint8_t> bytes = {0x77};
    for (size_t i = 0; i + 1 < nibbles.size(); i += 2)
        bytes.push_back(uint8_t(nibbles[i + 1] << 4 | nibbles[i]));
    bytes.push_back(0x77);
    return bytes;
}

}  // namespace quarnex::sidsong

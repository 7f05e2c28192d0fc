// Our twelve intro tunes, played through our player from the start until their order lists
// go round and a little beyond: the routine stays in its budget and the sound is clean.
#include "sid/psid.h"
#include "tests/sid/tune_files.h"
#include "tests/sid/tune_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quarnex {
namespace {

constexpr int kFramesPerSecond = 50;
constexpr int kMaxFrames = 300 * kFramesPerSecond;

struct Pass {
    int frames = 0;              // play calls until the order lists went round
    std::vector<int16_t> samples;
};

// Plays one song until its order lists go round and 10 s on past that point, checking every
// play call.
Pass playOnePass(const Bytes& image, int song)
{
    TuneRun run(image, song);
    Pass pass;
    std::vector<int16_t> frame(SidEmulator::kFrameSamples);
    int played = 0;
    int stopAt = kMaxFrames;
    while (played < stopAt) {
        const TuneRun::Call call = run.play();
        if (!call.returned || call.instructions >= 1000 || call.modeVolumeWrites > 1) {
            ADD_FAILURE() << "play call " << played << ": " << call.instructions << " instructions, "
                          << call.modeVolumeWrites << " MODE/VOL writes";
            break;
        }
        run.render(frame.data());
        pass.samples.insert(pass.samples.end(), frame.begin(), frame.end());
        ++played;
        if (run.orderListRounds() != 0 && pass.frames == 0) {
            pass.frames = played;
            stopAt = played + 10 * kFramesPerSecond;
        }
    }
    if (pass.frames == 0)
        pass.frames = played;
    return pass;
}

double rms(const int16_t* samples, size_t count)
{
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

// Sound checks over one pass; returns its RMS.
double checkSound(const Pass& pass)
{
    const size_t window = SidEmulator::kFrameSamples;
    const size_t windows = pass.samples.size() / window;
    const int16_t* s = pass.samples.data();
    int clipped = 0;
    for (int16_t sample : pass.samples)
        clipped += sample == 32767 || sample == -32768;
    EXPECT_EQ(clipped, 0) << "samples at the 16-bit cut";

    // Never silent (RMS under 200, about -44 dB) for more than 2 s after the first second.
    int quietRun = 0, longestQuiet = 0;
    for (size_t w = kFramesPerSecond; w < windows; ++w) {
        quietRun = rms(s + w * window, window) < 200 ? quietRun + 1 : 0;
        longestQuiet = std::max(longestQuiet, quietRun);
    }
    EXPECT_LE(longestQuiet, 2 * kFramesPerSecond) << "frames of silence in a row";

    // No thump: no 20 ms mean further than a quarter of full scale from its 2 s surroundings.
    std::vector<double> means(windows);
    for (size_t w = 0; w < windows; ++w) {
        double sum = 0;
        for (size_t i = 0; i < window; ++i)
            sum += s[w * window + i];
        means[w] = sum / double(window);
    }
    double worst = 0;
    for (size_t w = 0; w < windows; ++w) {
        const size_t from = w >= 50 ? w - 50 : 0;
        const size_t to = std::min(windows, w + 50);
        double around = 0;
        for (size_t v = from; v < to; ++v)
            around += means[v];
        worst = std::max(worst, std::abs(means[w] - around / double(to - from)));
    }
    EXPECT_LE(worst, 0.25 * 32768) << "largest step of the 20 ms mean";
    return rms(s, pass.samples.size());
}

TEST(ShippedTunes, EverySongPlaysCleanlyUntilItsOrderListsGoRound)
{
    std::vector<double> loudness;
    for (int number = 1; number <= 12; ++number) {
        const Bytes image = readTune(number);
        ASSERT_GT(image.size(), 0x7Eu) << "tune " << number;
        const int songs = readPsid(image).songs;
        for (int song = 0; song < songs; ++song) {
            SCOPED_TRACE("tune " + std::to_string(number) + " song " + std::to_string(song + 1));
            const Pass pass = playOnePass(image, song);
            EXPECT_LT(pass.frames, kMaxFrames) << "the order lists never went round";
            const double level = checkSound(pass);
            if (song == 0) {
                EXPECT_GE(pass.frames, 90 * kFramesPerSecond) << "the first song repeats before 90 s";
                loudness.push_back(level);
            }
        }
    }
    ASSERT_EQ(loudness.size(), 12u);
    const auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end());
    EXPECT_LE(20 * std::log10(*loudest / *quietest), 4.0)
        << "loudest tune " << (loudest - loudness.begin() + 1) << ", quietest " << (quietest - loudness.begin() + 1);
}

}  // namespace
}  // namespace quarnex

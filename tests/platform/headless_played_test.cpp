// The samples the headless devices report as played: exactly what a listener would hear, in
// order, whatever the steps of the clock; the browser plays these.
#include "platform/headless_wave_out.h"

#include <cstddef>
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace quarnex {
namespace {

TEST(HeadlessPlayedSamples, TheLoopingRingIsHandedOverInOrderAcrossItsWraps)
{
    // A ring of 1000 stereo frames, advanced by a frame of the screen, a tiny step and a long
    // stall: what is handed over is the ring from its start, looping, up to the position.
    std::vector<int16_t> ring(2000);
    std::iota(ring.begin(), ring.end(), int16_t(0));
    for (const double step : {1.0 / 60.0, 0.0005, 0.013}) {
        SCOPED_TRACE(step);
        VirtualClock clock;
        std::vector<int16_t> heard;
        const std::unique_ptr<LoopingWaveOut> device = createHeadlessLoopingWaveOut(clock, [&](const int16_t* s, size_t n) { heard.insert(heard.end(), s, s + n); });
        ASSERT_TRUE(device->open());
        device->play(ring.data(), uint32_t(ring.size() * sizeof(int16_t)));
        for (int i = 0; i < 40; ++i)
            clock.advance(step);
        ASSERT_EQ(heard.size(), device->position() / sizeof(int16_t));
        for (size_t i = 0; i < heard.size(); ++i)
            ASSERT_EQ(heard[i], ring[i % ring.size()]) << i;
        device->close();
    }
}

TEST(HeadlessPlayedSamples, AStallLongerThanTheRingPlaysItOnce)
{
    std::vector<int16_t> ring(200, 7);
    VirtualClock clock;
    size_t heard = 0;
    const std::unique_ptr<LoopingWaveOut> device = createHeadlessLoopingWaveOut(clock, [&](const int16_t*, size_t n) { heard += n; });
    device->open();
    device->play(ring.data(), uint32_t(ring.size() * sizeof(int16_t)));
    clock.advance(1.0);
    EXPECT_EQ(heard, ring.size());
}

TEST(HeadlessPlayedSamples, QueuedBuffersAreHandedOverAsTheyPlay)
{
    VirtualClock clock;
    std::vector<int16_t> heard;
    const std::unique_ptr<QueuedWaveOut> device = createHeadlessQueuedWaveOut(clock, [&](const int16_t* s, size_t n) { heard.insert(heard.end(), s, s + n); });
    std::vector<int16_t> first(700), second(500);
    std::iota(first.begin(), first.end(), int16_t(0));
    std::iota(second.begin(), second.end(), int16_t(1000));
    WaveHeader a{first.data(), first.size(), nullptr}, b{second.data(), second.size(), nullptr};
    int handedBack = 0;
    ASSERT_EQ(device->open([&](WaveHeader&) { ++handedBack; }), kWaveOk);
    device->write(a);
    device->write(b);
    clock.advance(1000.0 / 44100);  // 1000 samples: all of the first, 300 of the second
    ASSERT_EQ(heard.size(), 1000u);
    EXPECT_EQ(handedBack, 1);
    clock.advance(1.0);
    ASSERT_EQ(heard.size(), 1200u);
    for (size_t i = 0; i < 700; ++i)
        ASSERT_EQ(heard[i], int16_t(i));
    for (size_t i = 0; i < 500; ++i)
        ASSERT_EQ(heard[700 + i], int16_t(1000 + i));
    EXPECT_EQ(handedBack, 2);
    device->close();
}

}  // namespace
}  // namespace quarnex

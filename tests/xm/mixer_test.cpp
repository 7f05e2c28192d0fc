/*
 * Runs the mixer over short made-up samples and checks both the sound and the voice state it
 * leaves behind. The fixture owns the sample data and the voice table; a test picks a loop kind,
 * starts a voice, mixes some frames and looks at the stereo output or at position, direction and
 * ramp. Voice state carries over between mix calls, so some tests mix twice to see how a change is
 * picked up. A plain reference mixer checks steady voices for exact equality, and the conversion
 * to 16 bits is tested on its own.
 */
#include "xm/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quarnex {
namespace {

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 100 samples of 1000 with 8 zeros behind them: the mixer may read past the last sample,
        // and an output value divided by 1000 is the gain.
        data.assign(108, 0);
        for (int i = 0; i < 100; ++i)
            data[i] = int16_t(1000);
        sample.data = data.data();
        sample.length = 100;
        sample.loopStart = 0;
        sample.loopLength = 100;
        sample.loopType = kLoopNone;
        for (int v = 0; v < kXmVoices; ++v)
            voices[v].slotNumber = v;
    }
    // The current levels stay as they are, zero in a fresh voice, so it ramps up. Tests that want
    // a steady level set firstCurrent and secondCurrent to the target times 256.
    XmVoice& start(int slot, int first, int second)
    {
        XmVoice& v = voices[slot];
        v.sample = &sample;
        v.direction = 1;
        v.stepInteger = 1;
        v.firstTarget = first;
        v.secondTarget = second;
        return v;
    }
    std::vector<float> mix(int frames)
    {
        std::vector<float> out(2 * size_t(frames), 0.0f);
        mixVoices(voices, out.data(), frames);
        return out;
    }

    std::vector<int16_t> data;
    XmSample sample{};
    XmVoice voices[kXmVoices]{};
};

TEST_F(MixerTest, NewVoiceRampsInOver128Frames)
{
    // The 200 frames outlast the 100 samples, so the voice has to loop to reach the end of its
    // ramp and stay there.
    sample.loopType = kLoopForward;
    XmVoice& v = start(0, 63, 63);
    const auto out = mix(200);
    // Targets are in 255ths of full gain and are reached in 128 equal steps. Frame 0 is still
    // silent, frame 127 has had 127 steps and frame 128 is at the target.
    const float increment = 63.0f / 255.0f / 128.0f;
    EXPECT_NEAR(v.firstIncrement, 0.0f, 0.0f) << "finished ramps clear their increments";
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[2], 1000.0f * increment, 1e-3);
    EXPECT_NEAR(out[2 * 127], 1000.0f * 127 * increment, 0.05);
    EXPECT_FLOAT_EQ(out[2 * 128], 1000.0f * 63 / 255);
    EXPECT_EQ(v.firstCurrent, 63 * 256);
    EXPECT_EQ(v.secondCurrent, 63 * 256);
    EXPECT_EQ(v.rampFramesLeft, 0);
}

TEST_F(MixerTest, TargetChangeMidRampStartsANewRampFromTheLevelReached)
{
    sample.loopType = kLoopForward;
    XmVoice& v = start(0, 100, 100);
    mix(64);
    EXPECT_EQ(v.rampFramesLeft, 64);
    const int reached = v.firstCurrent;
    EXPECT_NEAR(reached, 50 * 256, 2);
    // A changed target gets a full ramp of 128 frames, not the 64 that were left. Its first frame
    // still plays at the level reached, so there is no jump.
    v.firstTarget = 0;
    v.secondTarget = 0;
    const auto out = mix(1);
    EXPECT_EQ(v.rampFramesLeft, 127);
    EXPECT_NEAR(out[0], 1000.0f * float(reached) / 256 / 255, 0.01);
    EXPECT_LT(v.firstIncrement, 0.0f);
}

TEST_F(MixerTest, PanningSendsTheFirstTargetToTheFirstSampleOfEachFrame)
{
    sample.loopType = kLoopForward;
    XmVoice& v = start(0, 127, 0);
    // Level and target agree from the start on both sides, so no ramp disturbs the values.
    v.firstCurrent = 127 * 256;
    const auto out = mix(4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(out[2 * k], 1000.0f * 127 / 255);
        EXPECT_FLOAT_EQ(out[2 * k + 1], 0.0f);
    }
}

TEST_F(MixerTest, UnloopedSampleEndsInsideTheBlock)
{
    XmVoice& v = start(0, 255, 255);
    v.firstCurrent = v.secondCurrent = 255 * 256;
    // The first two frames play samples 98 and 99; then the position reaches 100, the voice lets
    // go of its sample and the rest of the block stays silent.
    v.position = 98;
    const auto out = mix(10);
    EXPECT_EQ(v.sample, nullptr);
    EXPECT_EQ(v.position, 0u);
    EXPECT_FLOAT_EQ(out[0], 1000.0f);
    EXPECT_FLOAT_EQ(out[2], 1000.0f);
    for (int k = 2; k < 10; ++k)
        EXPECT_FLOAT_EQ(out[2 * k], 0.0f) << k;
}

TEST_F(MixerTest, HalfStepInterpolatesTowardsTheZeroBehindTheData)
{
    XmVoice& v = start(0, 255, 255);
    v.firstCurrent = v.secondCurrent = 255 * 256;
    // The voice plays 99.0 and 99.5 and ends at 100.0. At 99.5 it takes the mean of 1000 and the
    // zero in data[100].
    v.position = 99;
    v.stepInteger = 0;
    v.stepFraction = 0x80000000u;
    const auto out = mix(3);
    EXPECT_FLOAT_EQ(out[0], 1000.0f);
    EXPECT_FLOAT_EQ(out[2], 500.0f);
    EXPECT_FLOAT_EQ(out[4], 0.0f);
    EXPECT_EQ(v.sample, nullptr);
}

TEST_F(MixerTest, PingPongReflectsAtBothEnds)
{
    sample.loopType = kLoopPingPong;
    sample.loopStart = 10;
    sample.loopLength = 10;
    // Zero targets make the voice silent, but its position has to move on all the same.
    XmVoice& v = start(0, 0, 0);
    v.position = 19;
    v.positionFraction = 0x40000000u;  // 19.25, one step to 20.25
    mix(1);
    // 20.25 is mirrored at the loop end, 20, to 19.75. The 2^-32 taken off means that even a
    // landing on exactly 20.0 would be mirrored to just below 20.
    EXPECT_EQ(v.direction, 2);
    EXPECT_EQ(v.position, 19u);
    EXPECT_EQ(v.positionFraction, 0xBFFFFFFFu) << "19.75 minus 2^-32";

    // The direction is still backward from the first half. This time 9.25 is mirrored at 10, to
    // 10.75 minus 2^-32.
    v.position = 10;
    v.positionFraction = 0x40000000u;  // 10.25 moving back to 9.25
    mix(1);
    EXPECT_EQ(v.direction, 1);
    EXPECT_EQ(v.position, 10u);
    EXPECT_EQ(v.positionFraction, 0xBFFFFFFFu);
}

TEST_F(MixerTest, PingPongLandingExactlyOnLoopStartZeroStaysInsideTheData)
{
    sample.loopType = kLoopPingPong;
    sample.loopStart = 0;
    sample.loopLength = 10;
    // The sample behind a ping-pong loop repeats the last one, as the loader leaves it.
    data[10] = data[9];
    XmVoice& v = start(0, 255, 255);
    v.firstCurrent = v.secondCurrent = 255 * 256;
    v.direction = 2;
    v.position = 2;
    // The voice plays 2, 1, 0 and 1 and ends at 2. Reaching 0 turns it round without moving it, so
    // no fraction appears.
    mix(4);
    EXPECT_EQ(v.direction, 1);
    EXPECT_EQ(v.position, 2u);
    EXPECT_EQ(v.positionFraction, 0u);
}

TEST_F(MixerTest, ForwardLoopWrapsByTheLoopLength)
{
    sample.loopType = kLoopForward;
    sample.loopStart = 20;
    sample.loopLength = 80;
    XmVoice& v = start(0, 0, 0);
    v.position = 99;
    v.stepInteger = 3;
    mix(1);
    EXPECT_EQ(v.position, 22u);
    v.stepInteger = 1000;  // far past the end in one step
    v.position = 20;
    mix(1);
    // 20 + 1000 = 1020 needs twelve loop lengths taken off, not one: 1020 - 12 * 80 = 60.
    EXPECT_EQ(v.position, 20u + 1000 % 80);
}

TEST_F(MixerTest, EmptySampleStopsAtOnce)
{
    // Length 0 and a null data pointer: the voice has to be dropped before the first read.
    const XmSample empty{};
    XmVoice& v = start(3, 100, 100);
    v.sample = &empty;
    const auto out = mix(8);
    EXPECT_EQ(v.sample, nullptr);
    for (float f : out)
        EXPECT_EQ(f, 0.0f);
}

// A steady voice (no ramp) mixed one frame at a time: interpolate, add, step, and at the
// loop end wrap (forward loop) or stop (no loop). The mixer's segments and wide paths must
// give exactly these sums.
std::vector<float> mixFrameByFrame(const XmSample& sample, XmVoice v, int frames)
{
    std::vector<float> out(2 * size_t(frames), 0.0f);
    // Positions are 32.32 fixed point in 64 bits, with the index in the upper half and the
    // fraction in the lower.
    int64_t pos = int64_t(v.position) << 32 | v.positionFraction;
    const int64_t step = int64_t(v.stepInteger) << 32 | v.stepFraction;
    const int64_t end = int64_t(sample.loopStart + sample.loopLength) << 32;
    const int64_t length = int64_t(sample.loopLength) << 32;
    // Results are compared exactly, so the gain is formed by multiplying with 1/255; dividing by
    // 255 could differ in the last bit.
    const float first = float(v.firstTarget) * (1.0f / 255.0f);
    const float second = float(v.secondTarget) * (1.0f / 255.0f);
    for (int k = 0; k < frames; ++k) {
        const int64_t i = pos >> 32;
        // Drops the lowest bit of the fraction, which leaves 31 bits to divide by 2^31.
        const float t = float(uint32_t(pos) >> 1) / 2147483648.0f;
        const float a = sample.data[i];
        const float s = a + t * (float(sample.data[i + 1]) - a);
        out[2 * size_t(k)] += s * first;
        out[2 * size_t(k) + 1] += s * second;
        pos += step;
        if (pos >= end) {
            if (sample.loopType != kLoopForward)
                break;
            // One step may cross the loop more than once, as with a step of 7 over a loop of 3.
            while (pos >= end)
                pos -= length;
        }
    }
    return out;
}

TEST_F(MixerTest, SteadyVoicesMixExactlyAsFrameByFrame)
{
    struct Case {
        const char* name;
        uint8_t loopType;
        uint32_t loopStart, loopLength, position, stepInteger, stepFraction;
    };
    const Case cases[] = {
        {"slow on a long loop", kLoopForward, 10, 90, 3, 0, 0x3A2E8BA3u},
        {"a loop shorter than a step", kLoopForward, 40, 3, 41, 7, 0x12345678u},
        {"a loop of a few samples", kLoopForward, 50, 5, 0, 1, 0x9E3779B9u},
        {"starting before the loop", kLoopForward, 60, 30, 2, 2, 0x80000000u},
        {"no loop, ending inside the block", kLoopNone, 0, 100, 17, 0, 0xC0000000u},
    };
    // Varied values from -2000 to 2000, so that reading at a wrong index changes the sum.
    for (int i = 0; i < 100; ++i)
        data[size_t(i)] = int16_t((i * 7919) % 4001 - 2000);
    for (const Case& c : cases) {
        sample.loopType = c.loopType;
        sample.loopStart = c.loopStart;
        sample.loopLength = c.loopLength;
        // The guard sample has to suit the case: the loop start for a forward loop, zero without
        // one. Guards of earlier cases stay in the data, which doesn't matter because both mixers
        // read the same array.
        data[c.loopStart + c.loopLength] = c.loopType == kLoopForward ? data[c.loopStart] : 0;
        voices[0] = XmVoice{};
        XmVoice& v = start(0, 200, 55);
        v.firstCurrent = 200 * 256;
        v.secondCurrent = 55 * 256;
        v.position = c.position;
        v.stepInteger = c.stepInteger;
        v.stepFraction = c.stepFraction;
        // Has to come before mix(), which moves the voice; the reference works on a copy. 301 is
        // odd, so frames taken in even groups leave a rest.
        const auto expected = mixFrameByFrame(sample, v, 301);
        const auto out = mix(301);
        for (size_t k = 0; k < out.size(); ++k)
            ASSERT_EQ(out[k], expected[k]) << c.name << ", value " << k;
    }
}

TEST(XmFloatToPcm16, RoundsHalfToEvenAndClamps)
{
    // Six frames: whole groups of eight values and a shorter rest take different paths.
    const float in[] = {0.5f,      1.5f,      -0.5f,   -1.5f, 2.4999f, 40000.0f, -40000.0f, 32767.4f,
                        -32768.6f, 32767.5f,  2.5f,    -0.0f};
    int16_t out[12];
    floatToPcm16(out, in, 6);
    // 0.5 and 2.5 go down to the even neighbour and 1.5 goes up to it. 32767.5 would round to
    // 32768, so it is clamped.
    const int16_t expected[] = {0, 2, 0, -2, 2, 32767, -32768, 32767, -32768, 32767, 2, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
}

}  // namespace
}  // namespace quarnex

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
    sample.loopType = kLoopForward;
    XmVoice& v = start(0, 63, 63);
    const auto out = mix(200);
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
    XmVoice& v = start(0, 0, 0);
    v.position = 19;
    v.positionFraction = 0x40000000u;  // 19.25, one step to 20.25
    mix(1);
    EXPECT_EQ(v.direction, 2);
    EXPECT_EQ(v.position, 19u);
    EXPECT_EQ(v.positionFraction, 0xBFFFFFFFu) << "19.75 minus 2^-32";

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
    data[10] = data[9];
    XmVoice& v = start(0, 255, 255);
    v.firstCurrent = v.secondCurrent = 255 * 256;
    v.direction = 2;
    v.position = 2;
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
    EXPECT_EQ(v.position, 20u + 1000 % 80);
}

TEST_F(MixerTest, EmptySampleStopsAtOnce)
{
    const XmSample empty{};
    XmVoice& v = start(3, 100, 100);
    v.sample = &empty;
    const auto out = mix(8);
    EXPECT_EQ(v.sample, nullptr);
    for (float f : out)
        EXPECT_EQ(f, 0.0f);
}

TEST(XmFloatToPcm16, RoundsHalfToEvenAndClamps)
{
    const float in[] = {0.5f, 1.5f, -0.5f, -1.5f, 2.4999f, 40000.0f, -40000.0f, 32767.4f};
    int16_t out[8];
    floatToPcm16(out, in, 4);
    const int16_t expected[] = {0, 2, 0, -2, 2, 32767, -32768, 32767};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
}

}  // namespace
}  // namespace quarnex

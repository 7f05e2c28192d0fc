/*
 * Checks how the XM player turns channel state into what a voice plays: pitch, step, volume,
 * panning, the change from one note to the next, envelopes and modulation. The tests set fields by
 * hand, call the player's functions directly and read the result from the channel or its voice, so
 * no sound is rendered. Tests on the UpdateVoiceTest fixture share one replay, module and sample,
 * and raise updateFlags before each updateVoice call. In the envelope and modulation tests one
 * call is one tick, and the state it leaves is the input of the next.
 */
#include "xm/channel.h"

#include <gtest/gtest.h>

namespace quarnex {
namespace {

TEST(XmChannel, AmigaPeriods)
{
    // Going up an octave halves the period and drops the fraction. Note 48 is four octaves above
    // note 0, so 27392 / 16 = 1712; note 47 is 14510 / 8 = 1813.75, kept as 1813.
    const int32_t octave0[12] = {27392, 25854, 24403, 23033, 21741, 20520, 19369, 18281, 17255, 16287, 15373, 14510};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(amigaPeriod(k, 0), octave0[k]) << k;
    EXPECT_EQ(amigaPeriod(48, 0), 1712);
    EXPECT_EQ(amigaPeriod(47, 0), 1813);
    // Finetune moves the period towards the neighbouring note in 128ths. At -32 this is 1712 +
    // (1813 - 1712) * 32 / 128 = 1737.25, cut to 1737; at 127 it goes nearly the whole way to note
    // 49.
    EXPECT_EQ(amigaPeriod(48, -32), 1737);
    EXPECT_EQ(amigaPeriod(48, 127), 1712 + (1712 - amigaPeriod(49, 0)) * 127 / -128);
}

struct StepCase {
    int64_t frequency;
    uint32_t integer, fraction;
};

TEST(XmChannel, VoiceStepIs32Dot32OfTheFrequencyOver44100)
{
    // 88200 / 44100 is exactly 2, so the fraction is 0. Both 50 and -5 are raised to 100 before
    // the division and share one step. The 64-bit cast has to come before the shift, because 100
    // << 32 does not fit in 32 bits.
    const StepCase cases[] = {
        {8363, 0, 814485521},
        {88200, 2, 0},
        {50, 0, uint32_t((uint64_t(100) << 32) / 44100)},
        {-5, 0, uint32_t((uint64_t(100) << 32) / 44100)},
    };
    for (const StepCase& c : cases) {
        XmVoice v{};
        setVoiceStep(v, c.frequency);
        EXPECT_EQ(v.stepInteger, c.integer) << c.frequency;
        EXPECT_EQ(v.stepFraction, c.fraction) << c.frequency;
    }
}

class UpdateVoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module.flags = kXmLinearFrequencies;
        replay.globalVolume = 64;
        // Each voice carries its own index; the test of a note over a sounding voice expects the
        // partner still to hold 32 after it has been started.
        for (int v = 0; v < kXmVoices; ++v)
            replay.voices[v].slotNumber = v;
        channel().voice = &replay.voices[0];
        sample.loopType = kLoopForward;
        sample.length = 64;
        sample.loopLength = 64;
        sample.volume = 64;
        sample.panning = 128;
        resetChannel(channel(), sample);
    }
    XmChannel& channel() { return replay.channels[0]; }

    XmReplay replay{};
    XmModule module{};
    XmSample sample{};
};

TEST_F(UpdateVoiceTest, LinearAndAmigaFrequencyOfNote48)
{
    // Linear periods fall by 64 per note, so note 48 has 7680 - 3072 = 4608. That is 8363 Hz,
    // whose step fraction is the first row of the step test above.
    channel().period = 7680 - 64 * 48;
    channel().updateFlags = kUpdateFrequency;
    updateVoice(replay, channel(), sample, module);
    EXPECT_EQ(channel().period, 4608);
    EXPECT_EQ(channel().voice->stepFraction, 814485521u);  // 8363 Hz

    module.flags = 0;
    channel().period = amigaPeriod(48, 0);
    channel().updateFlags = kUpdateFrequency;
    updateVoice(replay, channel(), sample, module);
    // The same note comes out one hertz lower with Amiga periods. The expected step is built with
    // setVoiceStep, so this test pins the frequency and leaves the step arithmetic to its own
    // test.
    XmVoice expected{};
    setVoiceStep(expected, 8362);
    EXPECT_EQ(channel().voice->stepFraction, expected.stepFraction);
}

TEST_F(UpdateVoiceTest, FinalVolumeAndPanningTargets)
{
    struct Case {
        int volume, panning, volumeOut, first, second;
    };
    // In these rows the voice volume is twice the channel volume minus one, and 80 gives 159
    // without being cut to 127. Panning 0 sends everything to the first target and 255 everything
    // to the second. Shares are truncated: the centre splits 127 into 63 and 63, and panning 192
    // splits 63 into 15 and 47.
    const Case cases[] = {
        {64, 128, 127, 63, 63},
        {64, 255, 127, 0, 127},
        {64, 0, 127, 127, 0},
        {80, 255, 159, 0, 159},
        {32, 255, 63, 0, 63},
        {32, 128, 63, 31, 31},
        {32, 192, 63, 15, 47},
    };
    for (const Case& c : cases) {
        channel().volume = c.volume;
        channel().panning = c.panning;
        channel().updateFlags = kUpdateVolume | kUpdatePanning;
        updateVoice(replay, channel(), sample, module);
        EXPECT_EQ(channel().voice->volume, c.volumeOut) << c.volume << "/" << c.panning;
        EXPECT_EQ(channel().voice->firstTarget, c.first) << c.volume << "/" << c.panning;
        EXPECT_EQ(channel().voice->secondTarget, c.second) << c.volume << "/" << c.panning;
    }
}

TEST_F(UpdateVoiceTest, ANoteOverASoundingVoiceFadesItOutInThePartnerPair)
{
    channel().updateFlags = kUpdateTrigger | kUpdateVolume | kUpdatePanning | kUpdateFrequency;
    channel().period = 4608;
    updateVoice(replay, channel(), sample, module);
    XmVoice& first = replay.voices[0];
    ASSERT_EQ(channel().voice, &first);
    // Makes the voice look half played, with its ramp complete: the current volume is held in
    // 256ths, so 63 * 256 matches a target of 63.
    first.position = 17;
    first.firstCurrent = 63 * 256;

    // A copy with equal contents, so the voices can be told apart by sample address alone.
    XmSample other = sample;
    // The offset is written to the voice that is sounding now, yet the new note must start from it
    // on the partner voice.
    channel().voice->startOffset = 5;
    channel().updateFlags = kUpdateTrigger | kUpdateVolume;
    updateVoice(replay, channel(), other, module);

    // The old voice keeps its sample and position and just gets targets of 0, so it fades out
    // instead of stopping with a click.
    EXPECT_EQ(first.sample, &sample);
    EXPECT_EQ(first.position, 17u);
    EXPECT_EQ(first.firstTarget, 0);
    EXPECT_EQ(first.secondTarget, 0);
    // The partner of voice n is n + 32. It starts silent and ramps up to 63, a target that still
    // reflects the panning from the first call, since the second raises no panning flag.
    XmVoice& second = replay.voices[32];
    EXPECT_EQ(channel().voice, &second);
    EXPECT_EQ(second.slotNumber, 32);
    EXPECT_EQ(second.sample, &other);
    EXPECT_EQ(second.position, 5u);
    EXPECT_EQ(second.firstCurrent, 0);
    EXPECT_EQ(second.firstTarget, 63);
}

TEST(XmChannelEnvelope, SustainHoldsUntilKeyOffThenLoops)
{
    XmInstrument instrument{};
    const XmEnvelopePoint points[] = {{0, 0}, {4, 64}, {8, 32}, {12, 48}};
    std::copy(std::begin(points), std::end(points), instrument.volumeEnvelope);
    instrument.volumePoints = 4;
    // Bit 1 switches the envelope on, 2 enables the sustain point and 4 the loop.
    instrument.volumeType = 1 | 2 | 4;
    instrument.volumeSustain = 1;
    instrument.volumeLoopStart = 2;
    instrument.volumeLoopEnd = 3;
    XmChannel channel{};
    XmSample sample{};
    resetChannel(channel, sample);

    std::vector<int> outputs;
    for (int t = 0; t < 8; ++t) {
        envelopeStep(channel, instrument, XmEnvelopeKind::Volume);
        outputs.push_back(channel.volumeEnvelope.output);
    }
    // A step outputs the current value before it advances, so the first is 0. The rise to 64 over
    // 4 ticks gives 16 per tick, then point 1 holds.
    EXPECT_EQ(outputs, (std::vector<int>{0, 16, 32, 48, 64, 64, 64, 64}));
    channel.keyReleased = 1;
    outputs.clear();
    for (int t = 0; t < 12; ++t) {
        envelopeStep(channel, instrument, XmEnvelopeKind::Volume);
        outputs.push_back(channel.volumeEnvelope.output);
    }
    // The first tick after key off still gives 64, then the value falls by 8 per tick to 32. On
    // reaching the loop end at tick 12 it jumps to the loop start, so 48 itself is not output and
    // the loop lasts 4 ticks.
    EXPECT_EQ(outputs, (std::vector<int>{64, 56, 48, 40, 32, 36, 40, 44, 32, 36, 40, 44}));
    EXPECT_EQ(channel.volumeEnvelope.finished, 0);
}

TEST(XmChannelEnvelope, SetPositionLandsBetweenPoints)
{
    XmInstrument instrument{};
    const XmEnvelopePoint points[] = {{0, 0}, {10, 40}, {20, 20}};
    std::copy(std::begin(points), std::end(points), instrument.volumeEnvelope);
    instrument.volumePoints = 3;
    instrument.volumeType = 1;
    XmChannel channel{};
    setEnvelopePosition(channel, instrument, 15);
    // Halfway from 40 to 20 is 30, and pointIndex names the point being approached.
    EXPECT_EQ(channel.volumeEnvelope.output, 30);
    EXPECT_EQ(channel.volumeEnvelope.pointIndex, 2);
    // Past the last point the final value stays and the envelope counts as finished.
    setEnvelopePosition(channel, instrument, 25);
    EXPECT_EQ(channel.volumeEnvelope.output, 20);
    EXPECT_EQ(channel.volumeEnvelope.finished, 1);
}

TEST(XmChannelModulation, VibratoTremoloAndTremor)
{
    XmChannel channel{};
    channel.vibratoDepth = 8;
    channel.vibratoPosition = 16;  // sine peak 255
    vibrato(channel);
    // 255 * 8 >> 5 is 63, and clearing the two low bits leaves 60. The second call expects +60
    // rather than 0, so vibrato replaces the delta and does not add to it.
    EXPECT_EQ(channel.periodDelta, -(((255 * 8) >> 5) & ~3));
    channel.vibratoPosition = -16;
    vibrato(channel);
    EXPECT_EQ(channel.periodDelta, ((255 * 8) >> 5) & ~3);

    channel.volume = 60;
    channel.tremoloDepth = 15;
    channel.tremoloSpeed = 8;
    channel.tremoloPosition = 16;
    tremolo(channel);
    EXPECT_EQ(channel.volumeDelta, 4) << "limited to volume 64";
    EXPECT_EQ(channel.tremoloPosition, 24);
    tremolo(channel);
    // Positions run from -32 to 31: 24 + 8 = 32 wraps to -32.
    EXPECT_EQ(channel.tremoloPosition, 32 - 64);

    channel.tremorOnTicks = 2;
    channel.tremorOffTicks = 1;
    channel.tremorCounter = 0;
    std::vector<int> deltas;
    for (int t = 0; t < 6; ++t) {
        // Cleared each tick so that every entry shows that tick's own effect; the silent third
        // tick takes away the whole volume of 60 set above.
        channel.volumeDelta = 0;
        tremor(channel);
        deltas.push_back(channel.volumeDelta);
    }
    EXPECT_EQ(deltas, (std::vector<int>{0, 0, -60, 0, 0, -60}));
}

TEST(XmChannelModulation, AutoVibratoWaveformsAndSweep)
{
    XmInstrument instrument{};
    instrument.vibratoDepth = 64;
    instrument.vibratoRate = 64;
    struct Case {
        uint8_t type;
        int first, second;  // period delta at positions 0 and 64
    };
    // The first call reads position 0 and then advances by the rate, so the second reads position
    // 64. Type 7 matches no waveform and leaves the delta at 0.
    const Case cases[] = {{0, 0, 63}, {1, 64, 64}, {2, 0, -32}, {3, 0, 32}, {7, 0, 0}};
    for (const Case& c : cases) {
        instrument.vibratoType = c.type;
        XmChannel channel{};
        autoVibrato(channel, instrument);
        EXPECT_EQ(channel.periodDelta, c.first) << int(c.type);
        channel.periodDelta = 0;
        autoVibrato(channel, instrument);
        EXPECT_EQ(channel.periodDelta, c.second) << int(c.type);
    }
    instrument.vibratoType = 1;
    instrument.vibratoSweep = 4;
    XmChannel channel{};
    std::vector<int> deltas;
    for (int t = 0; t < 6; ++t) {
        channel.periodDelta = 0;
        autoVibrato(channel, instrument);
        deltas.push_back(channel.periodDelta);
    }
    // A sweep of 4 grows the depth by 64 / 4 = 16 per tick until it reaches 64. The square wave is
    // negative at positions 128 and 192, and position 256 wraps to 0, which makes the fifth value
    // positive again.
    EXPECT_EQ(deltas, (std::vector<int>{0, 16, -32, -48, 64, 64}));
}

}  // namespace
}  // namespace quarnex

/*
 * Drives the emulated sound chip through register writes and compares rendered samples, envelope
 * state and derived voice and filter values with fixed numbers. Each test builds its own emulator,
 * reset for 44100 Hz, so no state passes from one test to the next. A gate change shows in the
 * envelope phase straight after the write, while the derived values (cutoff, resonance, phase
 * increment, pulse compare) are read after a render call. The sample channel is reached through
 * the memory map instead, and its effect is measured by comparing two emulators that differ in
 * nothing else.
 */
#include "sid/sid_emulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace quarnex {
namespace {

struct RegisterWrite {
    int r;
    uint8_t value;
};

std::unique_ptr<SidEmulator> freshEmulator()
{
    auto emulator = std::make_unique<SidEmulator>();
    emulator->resetEmulator(44100);
    return emulator;
}

// Consecutive calls carry on from the chip's current phase and envelope, so a test can step one
// sample at a time and look at the state in between. The chip is given the memory because the
// sample channel plays bytes from it.
std::vector<int16_t> render(SidEmulator& emulator, int count)
{
    std::vector<int16_t> out(count);
    emulator.chip().sidRender(out.data(), count, emulator.memory());
    return out;
}

struct WorkedExample {
    const char* name;
    std::vector<RegisterWrite> writes;
    std::vector<int16_t> expected;
};

TEST(SidChip, WorkedExamplesSampleForSample)
{
    // The order matters: frequency 0x1000, fastest attack and decay and sustain 15 go in first,
    // and control comes last. Its value 0x21 is sawtooth plus gate, so the envelope starts with
    // its settings in place.
    const std::vector<RegisterWrite> voice0 = {{0, 0x00}, {1, 0x10}, {5, 0x00}, {6, 0xF0}, {4, 0x21}};
    std::vector<RegisterWrite> a = voice0;
    a.push_back({24, 0x0F});
    std::vector<RegisterWrite> b = voice0;
    // Bit 0 of register 23 sends the first voice through the filter, and 0x1F in register 24 is
    // the low-pass bit 0x10 plus volume 15. The voice itself is the same as in the direct example.
    b.insert(b.end(), {{21, 0x00}, {22, 0x20}, {23, 0x01}, {24, 0x1F}});
    const WorkedExample examples[] = {
        {"sawtooth direct", a, {60, 135, 225, 300, 375, 465, 540, 630}},
        {"sawtooth through low-pass", b, {135, 270, 405, 525, 630, 735, 825, 915}},
    };
    for (const WorkedExample& example : examples) {
        auto emulator = freshEmulator();
        for (const RegisterWrite& write : example.writes)
            emulator->chip().sidWrite(write.r, write.value);
        EXPECT_EQ(render(*emulator, 8), example.expected) << example.name;
    }
}

// Three square waves in unison through the most resonant low-pass at full volume go past
// the 16-bit range: the output clips at the rails and never jumps across full scale.
TEST(SidChip, LoudResonantMixSaturates)
{
    auto emulator = freshEmulator();
    for (int v = 0; v < 3; ++v) {
        // Each voice owns seven registers, hence 7 * v. Pulse width 0x800 is half of the 4096
        // steps of a cycle, which makes the wave square, and control 0x41 is pulse plus gate.
        emulator->chip().sidWrite(7 * v + 1, 0x08);
        emulator->chip().sidWrite(7 * v + 3, 0x08);
        emulator->chip().sidWrite(7 * v + 5, 0x00);
        emulator->chip().sidWrite(7 * v + 6, 0xF0);
        emulator->chip().sidWrite(7 * v + 4, 0x41);
    }
    emulator->chip().sidWrite(22, 0x10);
    // Upper nibble 15 is the strongest resonance, and the low three bits route the three voices
    // into the filter.
    emulator->chip().sidWrite(23, 0xF7);
    emulator->chip().sidWrite(24, 0x1F);
    const std::vector<int16_t> out = render(*emulator, 44100);
    int atTop = 0;
    int atBottom = 0;
    int largestStep = 0;
    for (size_t j = 0; j < out.size(); ++j) {
        atTop += out[j] == 32767;
        atBottom += out[j] == -32768;
        // The subtraction is done in int, so even a swing from -32768 to 32767 gives 65535 without
        // overflow. A sum that wrapped instead of clipping would show up here as a step of about
        // that size.
        if (j > 0)
            largestStep = std::max(largestStep, std::abs(out[j] - out[j - 1]));
    }
    EXPECT_GT(atTop, 0) << "the setup must go past the top of the range";
    EXPECT_GT(atBottom, 0) << "the setup must go past the bottom of the range";
    EXPECT_LT(largestStep, 32768) << "no jump across full scale";
}

// Pins the values derived from the sample rate, so they hold for 44100 Hz alone. The index is the
// 4-bit register setting: 0 is the fastest rate and 15 the slowest.
TEST(SidChip, RateTablesAndMultipliersAt44100)
{
    const int32_t attack[16] = {168867, 47495, 24124, 15998, 10200, 6908, 5692, 4855,
                                3877,   1555,  777,   486,   389,   129,  77,   48};
    const int32_t decay[16] = {42660, 15468, 7857, 5210, 3322, 2250, 1853, 1581,
                               1262,  506,   253,  158,  126,  42,   25,   15};
    auto emulator = freshEmulator();
    EXPECT_EQ(emulator->chip().frequencyMultiplier(), 359u);
    EXPECT_EQ(emulator->chip().cutoffMultiplier(), 32);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(emulator->chip().attackRate(i), attack[i]) << "attack " << i;
        EXPECT_EQ(emulator->chip().decayRate(i), decay[i]) << "decay " << i;
    }
}

TEST(SidChip, FrameParametersFromRegisters)
{
    struct Case {
        const char* name;
        std::vector<RegisterWrite> writes;
        int32_t cutoff;
        int32_t resonance;
        uint32_t increment0;
        uint32_t pulseCompare0;
    };
    // The expected numbers follow from the multipliers at this rate. Frequency 0x1000 gives 4096 *
    // 359 = 1470464. Cutoff is (high * 16 + low) * 32, so 0x80 gives exactly 65536, and 0xFF with
    // 7 would give 130784 but is held at 65536. Pulse width keeps 12 bits and moves up by 16, so
    // 0xF234 becomes 0x02340000.
    const Case cases[] = {
        {"reset", {}, 0, 307, 0, 0},
        {"FC HI 0x80 reaches the ceiling", {{22, 0x80}}, 65536, 307, 0, 0},
        {"larger settings stay at the ceiling", {{21, 0x07}, {22, 0xFF}}, 65536, 307, 0, 0},
        {"high byte weighs 16", {{21, 0x05}, {22, 0x20}}, (0x20 * 16 + 5) * 32, 307, 0, 0},
        {"resonance nibble 15", {{23, 0xF0}}, 0, 153, 0, 0},
        {"FREQ 0x1000", {{0, 0x00}, {1, 0x10}}, 0, 307, 1470464, 0},
        {"PW 0xFFF", {{2, 0xFF}, {3, 0x0F}}, 0, 307, 0, 0x0FFF0000},
        {"PW HI upper nibble unused", {{2, 0x34}, {3, 0xF2}}, 0, 307, 0, 0x02340000},
    };
    for (const Case& c : cases) {
        auto emulator = freshEmulator();
        for (const RegisterWrite& write : c.writes)
            emulator->chip().sidWrite(write.r, write.value);
        // Zero samples are enough to turn the registers into the derived values, and the phase has
        // no chance to move.
        render(*emulator, 0);
        EXPECT_EQ(emulator->chip().filter().cutoff, c.cutoff) << c.name;
        EXPECT_EQ(emulator->chip().filter().resonance, c.resonance) << c.name;
        EXPECT_EQ(emulator->chip().voice(0).increment, c.increment0) << c.name;
        EXPECT_EQ(emulator->chip().voice(0).pulseCompare, c.pulseCompare0) << c.name;
    }
}

// A cycle is 2^28 phase steps, so at 1470464 per sample it lasts about 182.55 samples. The
// remainder carries over at a wrap, which makes whole-sample gaps alternate between 182 and 183.
// The gate stays off, since the phase runs without it.
TEST(SidChip, PhaseWrapsEvery182Or183SamplesAtFreq0x1000)
{
    auto emulator = freshEmulator();
    emulator->chip().sidWrite(1, 0x10);
    std::vector<int> wraps;
    uint32_t previous = 0;
    for (int j = 1; j <= 1000; ++j) {
        render(*emulator, 1);
        if (emulator->chip().voice(0).phase < previous)
            wraps.push_back(j);
        previous = emulator->chip().voice(0).phase;
    }
    // Without this check the loop below could pass with no gap to look at. In 1000 samples about
    // five wraps are expected.
    ASSERT_GE(wraps.size(), 4u);
    for (size_t i = 1; i < wraps.size(); ++i) {
        const int gap = wraps[i] - wraps[i - 1];
        EXPECT_TRUE(gap == 182 || gap == 183) << gap;
    }
}

TEST(SidChip, EnvelopeReleaseFloorAndGateRepeats)
{
    auto emulator = freshEmulator();
    emulator->chip().sidWrite(4, 0x21);
    // Long enough for the fastest attack to finish, yet short enough that the decay towards
    // sustain 0 is still running. The repeated gate below needs exactly that phase to prove
    // anything.
    render(*emulator, 200);
    ASSERT_EQ(emulator->chip().voice(0).envelope, EnvelopePhase::Decay);
    emulator->chip().sidWrite(4, 0x21);
    EXPECT_EQ(emulator->chip().voice(0).envelope, EnvelopePhase::Decay)
        << "a second GATE 1 must not restart the attack";
    emulator->chip().sidWrite(4, 0x20);
    EXPECT_EQ(emulator->chip().voice(0).envelope, EnvelopePhase::Release);
    render(*emulator, 44100);
    // Release stops at this floor and not at zero, so the next attack starts from 0x40000.
    EXPECT_EQ(emulator->chip().voice(0).level, 0x40000);
    const int32_t levelBeforeGate = emulator->chip().voice(0).level;
    emulator->chip().sidWrite(4, 0x21);
    EXPECT_EQ(emulator->chip().voice(0).envelope, EnvelopePhase::Attack);
    EXPECT_EQ(emulator->chip().voice(0).level, levelBeforeGate) << "attack starts from the current level";
}

// The sustain nibble sets the target level in steps of 0x100000: 4 gives 0x400000 and 8 gives
// 0x800000. When the target moves above the current level, the envelope must land on it within two
// samples. Climbing at the fastest attack rate, 168867, would take about 25.
TEST(SidChip, RaisedSustainIsReachedThroughDecay)
{
    auto emulator = freshEmulator();
    emulator->chip().sidWrite(6, 0x40);
    emulator->chip().sidWrite(4, 0x01);
    render(*emulator, 20000);
    ASSERT_EQ(emulator->chip().voice(0).envelope, EnvelopePhase::Sustain);
    ASSERT_EQ(emulator->chip().voice(0).level, 0x400000);
    emulator->chip().sidWrite(6, 0x80);
    render(*emulator, 2);
    EXPECT_EQ(emulator->chip().voice(0).level, 0x800000);
    EXPECT_EQ(emulator->chip().voice(0).envelope, EnvelopePhase::Sustain);
}

TEST(SidChip, TestBitHoldsPhaseAndNoiseRegister)
{
    auto emulator = freshEmulator();
    emulator->chip().sidWrite(0, 0xFF);
    emulator->chip().sidWrite(1, 0xFF);
    // 0x88 is noise plus the test bit. With the frequency at its maximum, a phase that was not
    // held would move on the very first sample.
    emulator->chip().sidWrite(4, 0x88);
    for (int j = 0; j < 50; ++j) {
        render(*emulator, 1);
        EXPECT_EQ(emulator->chip().voice(0).phase, 0u);
        EXPECT_EQ(emulator->chip().voice(0).noiseRegister, 0xFFFFFFu);
    }
}

// Output must not depend on what a silent part is doing: two chips that differ only there
// render the same samples.
TEST(SidChip, MutedVoice3IsSilentEvenWhenRouted)
{
    auto setUp = [](uint8_t voice3Control) {
        auto emulator = freshEmulator();
        emulator->chip().sidWrite(15, 0x30);
        // Both control values open the gate and differ in waveform alone, so an audible third
        // voice would make the outputs differ. Register 24 holds 0x9F: mute bit, low-pass and
        // volume 15. On the real chip the mute bit takes the voice off the direct path only; here
        // it must also silence it inside the filter.
        emulator->chip().sidWrite(18, voice3Control);
        emulator->chip().sidWrite(22, 0x40);
        emulator->chip().sidWrite(23, 0x04);
        emulator->chip().sidWrite(24, 0x9F);
        return emulator;
    };
    auto sawtooth = setUp(0x21);
    auto noise = setUp(0x81);
    EXPECT_EQ(render(*sawtooth, 4000), render(*noise, 4000));
}

// Writes through the memory map, as the 6502 would, so that the full-address sample
// registers are reached.
void startDigi(SidEmulator& emulator, uint16_t start, uint16_t end, uint16_t period,
               uint8_t repeats, uint16_t repeatAddress, uint8_t control)
{
    MemoryMap& memory = emulator.memory();
    memory.writeByte(sid::kDigiStartLo, uint8_t(start));
    memory.writeByte(sid::kDigiStartHi, uint8_t(start >> 8));
    memory.writeByte(sid::kDigiEndLo, uint8_t(end));
    memory.writeByte(sid::kDigiEndHi, uint8_t(end >> 8));
    memory.writeByte(sid::kDigiPeriodLo, uint8_t(period));
    memory.writeByte(sid::kDigiPeriodHi, uint8_t(period >> 8));
    memory.writeByte(sid::kDigiRepeatCount, repeats);
    memory.writeByte(sid::kDigiRepeatLo, uint8_t(repeatAddress));
    memory.writeByte(sid::kDigiRepeatHi, uint8_t(repeatAddress >> 8));
    // Control goes last because this write starts playback, and the addresses, period and repeat
    // count have to be in place by then.
    memory.writeByte(sid::kDigiControl, control);
}

// Index one past the last sample where the channel changed the output, 0 when never.
int digiSpan(uint16_t start, uint16_t end, uint16_t period, uint8_t repeats, uint8_t control)
{
    auto plain = freshEmulator();
    auto withDigi = freshEmulator();
    // Constant 0xFF bytes keep the channel at one loud level, so its output differs from the plain
    // chip for as long as it plays. The 20000 samples rendered leave ample room after the longest
    // expected span, about 2867.
    const std::vector<uint8_t> loud(0x100, 0xFF);
    withDigi->memory().load(0x2000, loud);
    startDigi(*withDigi, start, end, period, repeats, start, control);
    const std::vector<int16_t> a = render(*plain, 20000);
    const std::vector<int16_t> b = render(*withDigi, 20000);
    int span = 0;
    for (int j = 0; j < 20000; ++j)
        if (a[j] != b[j])
            span = j + 1;
    return span;
}

TEST(SidChip, DigiChannelPlaysRepeatsAndStaysSilentWhenItCannotPlay)
{
    // 16 bytes, 32 nibbles at about 44.8 samples each.
    const int once = digiSpan(0x2000, 0x2010, 1000, 0, 0xFE);
    // The end address is exclusive: 0x2000 to 0x2010 is 16 bytes, about 1434 samples. The
    // tolerance of 50 is a little more than one nibble. A repeat count of 1 means one further
    // pass, so two in total.
    EXPECT_NEAR(once, 32 * 44.8, 50);
    const int twice = digiSpan(0x2000, 0x2010, 1000, 1, 0xFE);
    EXPECT_NEAR(twice, 64 * 44.8, 50);
    struct Silent {
        const char* name;
        uint16_t start, end, period;
        uint8_t control;
    };
    const Silent silent[] = {
        {"end equal to start", 0x2000, 0x2000, 100, 0xFE},
        {"end before start", 0x2010, 0x2000, 100, 0xFF},
        {"period 0", 0x2000, 0x2010, 0, 0xFE},
        {"control $FD", 0x2000, 0x2010, 1000, 0xFD},
    };
    for (const Silent& s : silent)
        EXPECT_EQ(digiSpan(s.start, s.end, s.period, 0, s.control), 0) << s.name;
}

TEST(SidChip, DigiCurrentValueSurvivesReset)
{
    auto emulator = freshEmulator();
    const uint8_t loud[] = {0xFF, 0xFF};
    emulator->memory().load(0x2000, loud);
    // One byte, two nibbles at period 10, is over in about one sample, so 100 samples leave the
    // channel finished. The value must be nonzero before the reset, or its survival would prove
    // nothing.
    startDigi(*emulator, 0x2000, 0x2001, 10, 0, 0x2000, 0xFE);
    render(*emulator, 100);
    const int32_t value = emulator->chip().digiValue();
    EXPECT_EQ(value, 8 * 1024);
    emulator->resetEmulator(44100);
    EXPECT_EQ(emulator->chip().digiValue(), value);
    EXPECT_FALSE(emulator->chip().digiChannel().active);
}

}  // namespace
}  // namespace quarnex

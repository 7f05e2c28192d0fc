/*
 * Tests the replay engine one tick at a time, without a player, a device or a clock. A small
 * wrapper loads an image built in memory, resets the replay state and steps it, either until a
 * number of rows have begun or through one whole row. The tests then compare the order and row
 * positions, the ticks per row, and the periods, volumes and voices left in the state. Stepping by
 * rows stops right after the first tick of the last row, and many of the expected values depend on
 * that.
 */
#include "tests/xm/xm_image.h"
#include "xm/loader.h"
#include "xm/replay.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace quarnex {
namespace {

using test::TestCell;
using test::XmImage;
using Position = std::pair<int, int>;  // order position, row

// Owns the module and the replay state that runs on it. Stepping and module() dereference the
// module without a check, so a test whose image might be refused has to assert loaded() first.
class Engine {
public:
    explicit Engine(const std::vector<uint8_t>& image)
        : module_(loadModule(image))
    {
        if (module_)
            resetPlayback(*module_, replay_);
    }

    const XmModule& module() { return *module_; }
    XmReplay& replay() { return replay_; }
    bool loaded() const { return module_ != nullptr; }

    // Runs ticks until count rows have started; returns their positions.
    std::vector<Position> rows(int count)
    {
        std::vector<Position> out;
        while (int(out.size()) < count) {
            // The tick counter must be read before playerTick, which moves it on, and the position
            // afterwards, since that call is what begins the row. The function returns with only
            // tick 0 of the last row done; its other ticks run at the start of the next call.
            const bool rowTick = replay_.tick == 0;
            playerTick(*module_, replay_);
            if (rowTick)
                out.emplace_back(replay_.orderPosition, replay_.row);
        }
        return out;
    }
    // Runs one row; returns the ticks it took.
    int ticksOfRow()
    {
        int ticks = 0;
        // The counter is 0 both at the start of a row and after its last tick, so the test has to
        // come after the first step. Call it only at a row boundary, or it counts just the ticks
        // that are left.
        do {
            playerTick(*module_, replay_);
            ++ticks;
        } while (replay_.tick != 0);
        return ticks;
    }

private:
    std::unique_ptr<const XmModule> module_;
    XmReplay replay_{};
};

TestCell effect(uint8_t type, uint8_t parameter)
{
    TestCell c;
    c.effect = type;
    c.parameter = parameter;
    return c;
}

// Cells for a 2-channel pattern given as {row, channel, cell}.
std::vector<TestCell> cellsAt(std::initializer_list<std::tuple<int, int, TestCell>> placed, int channels = 2)
{
    // Patterns have 64 rows here. Cells not listed stay at their defaults, and a later entry for
    // the same place replaces an earlier one.
    std::vector<TestCell> cells(size_t(64) * channels);
    for (const auto& [row, channel, cell] : placed)
        cells[size_t(row) * channels + channel] = cell;
    return cells;
}

TEST(XmReplay, TickLengthFollowsBpm)
{
    // The lengths are 110250 / bpm rounded down, which is 2.5 s of sound at 44.1 kHz divided by
    // the BPM: 110250 / 32 = 3445.3 gives 3445.
    const std::pair<int, int> cases[] = {{125, 882}, {32, 3445}, {255, 432}, {65535, 1}};
    for (auto [bpm, samples] : cases) {
        XmReplay r{};
        setBpm(r, bpm);
        EXPECT_EQ(r.samplesPerTick, samples) << bpm;
    }
}

TEST(XmReplay, RowLengthInSamplesAtSeveralTempos)
{
    struct Case {
        int tempo, bpm, samples;
    };
    // A row is the tempo times the tick length, so 6 * 882 = 5292. A header BPM of 0 gives the
    // same length as 125.
    const Case cases[] = {{6, 125, 5292}, {6, 32, 6 * 3445}, {3, 255, 3 * 432}, {6, 0, 5292}};
    for (const Case& c : cases) {
        Engine e(test::simpleModule(1, {{}}, {0}, c.tempo, c.bpm));
        ASSERT_TRUE(e.loaded());
        int samples = 0;
        do {
            playerTick(e.module(), e.replay());
            samples += e.replay().samplesPerTick;
        } while (e.replay().tick != 0);
        EXPECT_EQ(samples, c.samples) << c.tempo << "/" << c.bpm;
    }
}

TEST(XmReplay, PatternDelayLengthensTheRow)
{
    // EE2 adds two further row lengths, so the row takes (2 + 1) * 6 = 18 ticks, whichever channel
    // holds the effect. The next row is back to 6.
    Engine e(test::simpleModule(2, {cellsAt({{0, 1, effect(0x0E, 0xE2)}})}, {0}));
    EXPECT_EQ(e.ticksOfRow(), 18);
    EXPECT_EQ(e.ticksOfRow(), 6);
}

TEST(XmReplay, SpeedZeroMakesEveryTickARow)
{
    Engine e(test::simpleModule(2, {cellsAt({{0, 0, effect(0x0F, 0)}})}, {0}));
    // The new speed already counts on the row that sets it, so even this first row is a single
    // tick.
    EXPECT_EQ(e.ticksOfRow(), 1);
    EXPECT_EQ(e.rows(3), (std::vector<Position>{{0, 1}, {0, 2}, {0, 3}}));
}

struct SequenceCase {
    const char* name;
    std::vector<std::vector<TestCell>> patterns;
    std::vector<uint8_t> orders;
    int restart;
    std::vector<Position> expected;  // after the first row
};

TEST(XmReplay, BreaksJumpsAndLoops)
{
    // The two digits of D's parameter are read as a decimal row: 0x10 is row 10, and 0x64 is row
    // 64, which does not exist and becomes row 0. Channels are handled from left to right, so when
    // B and D share a row the right one has the last word on the row number.
    std::vector<SequenceCase> cases = {
        {"D64 breaks to row 0", {cellsAt({{0, 0, effect(0x0D, 0x64)}}), {}}, {0, 1}, 0, {{1, 0}, {1, 1}}},
        {"D goes to the next order", {{}, cellsAt({{0, 1, effect(0x0D, 0x05)}})}, {1, 0}, 1, {{1, 5}, {1, 6}}},
        {"B after D resets the row", {cellsAt({{0, 0, effect(0x0D, 0x10)}, {0, 1, effect(0x0B, 2)}}), {}, {}},
         {0, 1, 2}, 0, {{2, 0}, {2, 1}}},
        {"B before D keeps D's row", {cellsAt({{0, 0, effect(0x0B, 2)}, {0, 1, effect(0x0D, 0x10)}}), {}, {}},
         {0, 1, 2}, 0, {{2, 10}, {2, 11}}},
        {"B past the song goes to order 0", {cellsAt({{1, 0, effect(0x0B, 9)}})}, {0}, 0, {{0, 1}, {0, 0}, {0, 1}}},
    };
    for (SequenceCase& c : cases) {
        Engine e(test::simpleModule(2, c.patterns, c.orders, 6, 125, c.restart));
        ASSERT_TRUE(e.loaded()) << c.name;
        // The first row played is dropped from the comparison, because the effects on it show only
        // in where the song goes next.
        const auto rows = e.rows(1 + int(c.expected.size()));
        EXPECT_EQ(std::vector<Position>(rows.begin() + 1, rows.end()), c.expected) << c.name;
    }
}

TEST(XmReplay, DOnTheLastOrderAndRunningOffTheEnd)
{
    // Two orders of 2-row patterns, restart at 1.
    {
        Engine e(test::simpleModule(2, {{}, {}}, {0, 1}, 6, 125, 1, 2));
        EXPECT_EQ(e.rows(6), (std::vector<Position>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 0}, {1, 1}}));
    }
    {
        std::vector<TestCell> withBreak(4);
        withBreak[2] = effect(0x0D, 0x01);  // row 1, channel 0
        Engine e(test::simpleModule(2, {{}, withBreak}, {0, 1}, 6, 125, 1, 2));
        // A break on the last order goes to order 0 at the row asked for, here row 1. Only running
        // off the end uses the restart position, as the case above shows.
        EXPECT_EQ(e.rows(6), (std::vector<Position>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}, {1, 0}}));
    }
}

TEST(XmReplay, PatternLoopPlaysRowsThreeTimes)
{
    // E60 marks row 8 as the loop start and E62 on row 12 jumps back twice, so rows 8 to 12 are
    // heard three times, 15 rows in all.
    Engine e(test::simpleModule(2, {cellsAt({{8, 0, effect(0x0E, 0x60)}, {12, 0, effect(0x0E, 0x62)}})}, {0}));
    const auto rows = e.rows(8 + 15 + 2);
    std::vector<Position> expected;
    for (int r = 0; r < 8; ++r)
        expected.emplace_back(0, r);
    for (int pass = 0; pass < 3; ++pass)
        for (int r = 8; r <= 12; ++r)
            expected.emplace_back(0, r);
    expected.emplace_back(0, 13);
    expected.emplace_back(0, 14);
    EXPECT_EQ(rows, expected);
}

TEST(XmReplay, BreakIntoARowThePatternLacksLandsOnItsFirstRow)
{
    XmImage x;
    x.header(2, 0, 1, 2, 1, 1, 6, 125, {0, 1});
    std::vector<TestCell> first(64);
    first[0] = effect(0x0D, 0x20);  // row 20 of the next pattern
    x.pattern(64, first);
    std::vector<TestCell> second(8);
    second[0].note = 49;
    x.pattern(8, second);
    x.instrument({test::squareSample()});
    Engine e(x.bytes);
    EXPECT_EQ(e.rows(3), (std::vector<Position>{{0, 0}, {1, 0}, {1, 1}}));
}

TEST(XmReplay, EmptyAndMissingPatternsStillAdvance)
{
    XmImage x;
    // Order 1 names pattern 7, though the header announces one pattern. It plays as 64 blank rows,
    // while the empty pattern 0 takes up a single row.
    x.header(3, 0, 2, 1, 0, 0, 6, 125, {0, 7, 0});
    x.patternRaw(0, {});
    Engine e(x.bytes);
    ASSERT_TRUE(e.loaded());
    EXPECT_EQ(e.rows(4), (std::vector<Position>{{0, 0}, {1, 0}, {1, 1}, {1, 2}}));
    // Rows 0 to 2 of order 1 have been played, so 61 are left and the 62nd row belongs to order 2.
    const auto later = e.rows(62);
    EXPECT_EQ(later.back(), Position(2, 0));
}

class NoteTest : public ::testing::Test {
protected:
    TestCell note(uint8_t n, uint8_t instrument = 1)
    {
        TestCell c;
        c.note = n;
        c.instrument = instrument;
        return c;
    }
    // Refers into the engine's own state, so it follows each further tick and is valid only as
    // long as the engine lives.
    XmChannel& channel(Engine& e) { return e.replay().channels[0]; }
};

// E5x sets the finetune of the channel's sample for the notes after it, in the replay state:
// the loaded sample keeps its own, and a restart begins with that again.
TEST_F(NoteTest, E5SetsTheFinetuneOfLaterNotesUntilTheSongRestarts)
{
    struct Case {
        const char* name;
        int flags;
        int32_t plain, tuned;
    };
    // A semitone is 64 linear period units, so note 49 has 7680 - 48 * 64 = 4608. Finetune counts
    // half a unit per step, and 15 / 2 cuts to 7, which gives 4601.
    const Case cases[] = {
        {"linear", kXmLinearFrequencies, 4608, 4608 - 15 / 2},
        {"Amiga", 0, amigaPeriod(48, 0), amigaPeriod(48, 15)},
    };
    for (const Case& c : cases) {
        TestCell tune = note(49);
        tune.effect = 0x0E;
        tune.parameter = 0x5F;
        XmImage x;
        x.header(1, 0, 2, 1, 1, c.flags, 6, 125, {0});
        x.pattern(64, cellsAt({{0, 0, tune}, {1, 0, note(49)}}));
        x.instrument({test::squareSample()});
        Engine e(x.bytes);
        ASSERT_TRUE(e.loaded()) << c.name;
        e.rows(1);
        EXPECT_EQ(channel(e).targetPeriod, c.plain) << c.name << ": the note on the E5 row";
        e.rows(1);
        EXPECT_EQ(channel(e).targetPeriod, c.tuned) << c.name << ": the next note";
        EXPECT_EQ(e.module().instruments[0].samples[0]->finetune, 0) << c.name;
        // The same state object is reset, not a new one, so a finetune left over in it would show
        // up here.
        resetPlayback(e.module(), e.replay());
        e.rows(1);
        EXPECT_EQ(channel(e).targetPeriod, c.plain) << c.name << ": after a restart";
    }
}

TEST_F(NoteTest, TonePortamentoKeepsTheSampleAndVolumeColumnPortaJumps)
{
    TestCell porta = note(61, 0);
    porta.effect = 3;
    porta.parameter = 8;
    TestCell columnPorta = note(61, 0);
    columnPorta.volume = 0xF8;
    Engine e(test::simpleModule(2, {cellsAt({{0, 0, note(49)}, {1, 0, porta}, {3, 0, columnPorta}})}, {0}));
    e.rows(2);
    XmVoice* voice = channel(e).voice;
    EXPECT_EQ(channel(e).period, 4608) << "tick 0 only sets the target";
    playerTick(e.module(), e.replay());
    EXPECT_EQ(channel(e).period, 4608 - 32) << "one tick of speed 8 * 4";
    EXPECT_EQ(channel(e).tonePortaTarget, 4608 - 64 * 12);
    e.rows(1);
    EXPECT_EQ(channel(e).voice, voice) << "no new note started";
    e.rows(1);
    // Five ticks of 32 on row 1 brought the period down only to 4448. Being at 3840 right after
    // tick 0 of row 3 therefore means the column command jumped instead of sliding.
    EXPECT_EQ(channel(e).period, 4608 - 64 * 12);
    EXPECT_EQ(channel(e).voice, voice) << "column portamento does not restart";
}

TEST_F(NoteTest, SampleOffsetPastTheLoopEndRewindsWithoutStarting)
{
    TestCell offset = note(49);
    offset.effect = 9;
    offset.parameter = 1;  // 256, the square is 32 samples long
    Engine e(test::simpleModule(2, {cellsAt({{0, 0, note(49)}, {1, 0, offset}})}, {0}));
    e.rows(1);
    XmVoice* voice = channel(e).voice;
    // Any position other than 0 will do; it makes the rewind below visible.
    voice->position = 20;
    e.rows(1);
    EXPECT_EQ(channel(e).voice, voice);
    EXPECT_EQ(voice->position, 0u);
}

TEST_F(NoteTest, VolumeCommandsReachTheVoice)
{
    TestCell loud = note(49);
    loud.effect = 0x0C;
    loud.parameter = 0x50;
    TestCell off;
    off.note = 97;
    TestCell global = effect(0x10, 32);
    Engine e(test::simpleModule(2, {cellsAt({{0, 0, loud}, {1, 1, global}, {3, 0, off}})}, {0}));
    e.rows(1);
    // 0x50 is 80, above the full volume of 64, and the channel keeps it as written.
    EXPECT_EQ(channel(e).volume, 80);
    EXPECT_EQ(channel(e).voice->volume, 159);
    e.rows(1);
    EXPECT_EQ(channel(e).voice->volume, 159) << "channel 0 was updated before G on channel 1";
    e.rows(1);
    // Global volume 32 of 64 halves the voice: 159 / 2 cuts to 79.
    EXPECT_EQ(channel(e).voice->volume, 79) << "G reaches the other channel at its next row";
    e.rows(1);
    EXPECT_EQ(channel(e).voice->volume, 0) << "key off without an envelope silences";
}

TEST_F(NoteTest, KeymapEntryPast16SelectsNoSample)
{
    XmImage x;
    x.header(1, 0, 1, 1, 1, 1, 6, 125, {0});
    std::vector<TestCell> cells(64);
    cells[0] = note(49);
    x.pattern(64, cells);
    std::vector<uint8_t> keymap(96, 0);
    // The keymap has one entry per note from note 1, so note 49 reads entry 48. The voice still
    // gets a sample pointer, to the shared empty sample, and never a null one.
    keymap[48] = 20;
    x.instrument({test::squareSample()}, {}, 0, keymap);
    Engine e(x.bytes);
    ASSERT_TRUE(e.loaded());
    e.rows(1);
    EXPECT_EQ(channel(e).voice->sample, &emptySample);
}

}  // namespace
}  // namespace quarnex

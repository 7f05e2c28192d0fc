/*
 * Drives the module player through its public calls and checks both the sound it renders and the
 * position it reports. Some tests call startRender and pull blocks by hand; others call xmPlay on
 * a headless device and move a virtual clock, so no real time has to pass. Expected rows and times
 * follow from the tempo: at 125 BPM a tick is 882 frames or 20 ms, and the speed gives the ticks
 * per row. A module has to load first, because the play and render calls return 0 without one.
 */
#include "platform/headless_wave_out.h"
#include "tests/xm/xm_image.h"
#include "xm/xm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quarnex {
namespace {

using test::TestCell;

// The arguments run effect, parameter, volume, while TestCell stores volume before them, so the
// order changes here. The instrument is 1 for each cell, even for a key off or a cell with note 0.
TestCell noteCell(uint8_t note, uint8_t effect = 0, uint8_t parameter = 0, uint8_t volume = 0)
{
    return TestCell{note, 1, volume, effect, parameter};
}

// Two channels over two orders: notes, a volume slide, vibrato, arpeggio, a panning change,
// a portamento and a key off, so the golden hash covers the main paths of the engine.
std::vector<uint8_t> fixtureModule()
{
    // 64 rows of 2 channels make 128 cells, and a cell's index is row * 2 + channel: a[2 * 2 + 1]
    // is row 2, channel 1.
    std::vector<TestCell> a(128), b(128);
    a[0] = noteCell(49, 0x04, 0x46);
    // Volume byte 0x30 is the column command for volume 32, since those commands start at 0x10.
    // Effect 0 with a nonzero parameter is the arpeggio.
    a[2 * 2 + 1] = noteCell(56, 0x00, 0x37, 0x30);
    a[8 * 2] = noteCell(61, 0x0A, 0x02);
    a[12 * 2 + 1] = noteCell(44, 0x08, 0x20);
    a[16 * 2] = noteCell(97);
    a[20 * 2] = noteCell(37, 0x01, 0x04);
    // Effect F with a value of 32 or more sets the BPM instead of the speed, so this order changes
    // to 140 BPM.
    b[0] = noteCell(52, 0x0F, 140);
    b[1] = noteCell(40, 0x09, 0x00, 0xC4);
    b[30 * 2] = noteCell(0, 0x0D, 0x00);
    return test::simpleModule(2, {a, b}, {0, 1}, 5, 125, 0, 64);
}

uint64_t fnv1a(const std::vector<int16_t>& pcm)
{
    uint64_t h = 1469598103934665603ull;
    for (int16_t s : pcm) {
        // Samples go in low byte first by value, not by memory layout, so the hash is the same on
        // hosts of either byte order.
        h = (h ^ uint8_t(s)) * 1099511628211ull;
        h = (h ^ uint8_t(uint16_t(s) >> 8)) * 1099511628211ull;
    }
    return h;
}

class PlayerTest : public ::testing::Test {
protected:
    // Needs a successful startRender first and carries on from wherever the song stands. Each
    // block holds interleaved left and right samples, hence twice kXmBlockFrames, and the position
    // records are collected only when the caller passes a vector.
    std::vector<int16_t> render(XmPlayer& p, int blocks, std::vector<XmPositionRecord>* records = nullptr)
    {
        std::vector<int16_t> pcm;
        std::vector<int16_t> block(2 * kXmBlockFrames);
        for (int i = 0; i < blocks; ++i) {
            const XmPositionRecord r = p.renderBlock(block.data());
            if (records)
                records->push_back(r);
            pcm.insert(pcm.end(), block.begin(), block.end());
        }
        return pcm;
    }
    // Advances the virtual clock by whole 60 Hz frames.
    void advance(double seconds)
    {
        // Adding 0.5 before the cut to int rounds to the nearest frame: 0.5 s gives 30.5 and so 30
        // steps.
        for (int f = 0; f < int(seconds * 60 + 0.5); ++f)
            clock.advance(1.0 / 60);
    }

    // The order of these members matters: the device is built on the clock and the player on the
    // device, and they are destroyed in the reverse order.
    VirtualClock clock;
    const std::unique_ptr<LoopingWaveOut> device = createHeadlessLoopingWaveOut(clock);
    XmPlayer player{*device};
    std::vector<uint8_t> image = fixtureModule();
};

TEST_F(PlayerTest, GoldenRenderOfTheFixture)
{
    ASSERT_EQ(player.xmLoad(image.data(), image.size()), 1);
    ASSERT_EQ(player.startRender(), 1);
    const auto pcm = render(player, 150);
    // One differing sample changes this value, so update it only when a change in the rendered
    // sound is intended.
    EXPECT_EQ(fnv1a(pcm), 15617755276082257218ull);
    ASSERT_EQ(player.startRender(), 1);
    EXPECT_EQ(render(player, 150), pcm) << "a restart renders the same audio";
}

// Panning 0 is full left and 255 full right, from the sample header or from effect 8xx.
TEST_F(PlayerTest, AHardPannedNoteSoundsOnItsOwnSideOnly)
{
    struct Case {
        const char* name;
        uint8_t samplePanning, effect, parameter;
        bool left;
    };
    const Case cases[] = {
        {"sample panning 0", 0, 0, 0, true},
        {"sample panning 255", 255, 0, 0, false},
        {"effect 800", 128, 0x08, 0x00, true},
        {"effect 8FF", 128, 0x08, 0xFF, false},
    };
    for (const Case& c : cases) {
        test::XmImage x;
        x.header(1, 0, 1, 1, 1, 1, 6, 125, {0});
        std::vector<TestCell> cells(64);
        cells[0] = noteCell(49, c.effect, c.parameter);
        x.pattern(64, cells);
        test::TestSample sample = test::squareSample();
        sample.panning = c.samplePanning;
        x.instrument({sample});
        ASSERT_EQ(player.xmLoad(x.bytes.data(), x.bytes.size()), 1) << c.name;
        ASSERT_EQ(player.startRender(), 1);
        const auto pcm = render(player, 10);
        double left = 0, right = 0;
        // Even indices are left and odd ones right. Squares cannot cancel each other, so a sum of
        // exactly 0 proves that each sample on that side is 0.
        for (size_t i = 0; i < pcm.size(); i += 2) {
            left += double(pcm[i]) * pcm[i];
            right += double(pcm[i + 1]) * pcm[i + 1];
        }
        EXPECT_GT(c.left ? left : right, 0.0) << c.name;
        EXPECT_EQ(c.left ? right : left, 0.0) << c.name;
    }
}

TEST_F(PlayerTest, ElapsedTimeOfAFullRingAt125Bpm)
{
    ASSERT_EQ(player.xmLoad(image.data(), image.size()), 1);
    player.startRender();
    std::vector<XmPositionRecord> records;
    render(player, kXmRingBlocks, &records);
    EXPECT_EQ(records.front().elapsedMilliseconds, 19u) << "882 frames count 19 ms, 2 more count 0";
    EXPECT_EQ(records.back().elapsedMilliseconds, 1904u);
}

TEST_F(PlayerTest, QueriesFollowTheBlockBeingHeard)
{
    ASSERT_EQ(player.xmLoad(image.data(), image.size()), 1);
    ASSERT_EQ(player.xmPlay(), 1);
    EXPECT_EQ(player.xmChannels(), 2);
    EXPECT_EQ(player.xmOrder(), 0);
    EXPECT_EQ(player.xmRow(), 0);
    // xmCell packs the note in the low byte and the instrument in the high byte, so 49 + 256 is
    // note 49 of instrument 1.
    EXPECT_EQ(player.xmCell(0), 49 + 256);
    int previous = 0;
    for (int second = 1; second <= 6; ++second) {
        advance(1.0);
        const int time = player.xmTime();
        // The player counts slightly low, 19 ms for a tick that lasts 20, so the lower bound
        // allows a shortfall of a tenth. The upper bound leaves 40 ms, about two blocks, for time
        // running ahead of the clock.
        EXPECT_GE(time, second * 1000 * 9 / 10) << second;
        EXPECT_LE(time, second * 1000 + 40) << second;
        EXPECT_GT(time, previous);
        previous = time;
    }
    // Speed 5 at 125 BPM: 100 ms per row, so 6 s are order 0, row 60 (a row 0 to 63 pattern).
    EXPECT_EQ(player.xmOrder(), 0);
    EXPECT_NEAR(player.xmRow(), 60, 1);
}

TEST_F(PlayerTest, PlayTwiceRestartsAndStopClearsTheQueries)
{
    ASSERT_EQ(player.xmLoad(image.data(), image.size()), 1);
    ASSERT_EQ(player.xmPlay(), 1);
    // Order 0 lasts 64 rows of 100 ms, or 6.4 s, so 7 s lands inside order 1.
    advance(7.0);
    EXPECT_EQ(player.xmOrder(), 1);
    ASSERT_EQ(player.xmPlay(), 1);
    EXPECT_EQ(player.xmOrder(), 0);
    EXPECT_EQ(player.xmRow(), 0);
    // While playing, the first block already counts its 19 ms; after a stop the time is 0 instead.
    EXPECT_EQ(player.xmTime(), 19);
    advance(1.0);
    EXPECT_EQ(player.xmRow(), 10);

    EXPECT_EQ(player.xmStop(), 1);
    EXPECT_EQ(player.xmOrder(), 0);
    EXPECT_EQ(player.xmRow(), 0);
    EXPECT_EQ(player.xmTime(), 0);
    EXPECT_EQ(player.xmCell(0), 49 + 256) << "row 0 of order 0";
    EXPECT_EQ(player.xmCell(2), 0) << "no such channel";
    EXPECT_EQ(player.xmStop(), 1) << "stopping twice is harmless";
    advance(1.0);
    EXPECT_EQ(player.xmTime(), 0);
}

// One channel: a note with E5F (finetune 15 from then on), then the same note again.
std::vector<uint8_t> finetuneModule()
{
    std::vector<TestCell> cells(64);
    cells[0] = noteCell(49, 0x0E, 0x5F);
    cells[4] = noteCell(49);
    return test::simpleModule(1, {cells}, {0});
}

// A device that keeps a copy of the ring the player pre-renders before it starts playing.
class RingCopyingWaveOut final : public LoopingWaveOut {
public:
    bool open() override { return true; }
    // The length arrives in bytes and a sample takes two. The samples are copied because a kept
    // pointer would show whatever the ring holds later.
    void play(const int16_t* ring, uint32_t bytes) override { plays.emplace_back(ring, ring + bytes / 2); }
    uint64_t position() override { return 0; }
    void reset() override {}
    void close() override {}
    bool driveOutputStep(OutputStep) override { return true; }

    std::vector<std::vector<int16_t>> plays;
};

// E5x changes the finetune for the rest of the song, not the loaded sample: a second play
// begins as the first did.
TEST_F(PlayerTest, FinetuneSetByE5LastsOnlyUntilTheSongRestarts)
{
    const std::vector<uint8_t> module = finetuneModule();
    ASSERT_EQ(player.xmLoad(module.data(), module.size()), 1);
    ASSERT_EQ(player.startRender(), 1);
    // The retuned note is on row 4, so the render has to run past that row. If the finetune
    // survived a restart, the second render would differ from its very first note.
    const auto first = render(player, 30);
    ASSERT_EQ(player.startRender(), 1);
    EXPECT_EQ(fnv1a(render(player, 30)), fnv1a(first)) << "rendered again";

    // Declared before the player that refers to it, so that it is destroyed after it.
    RingCopyingWaveOut ringCopy;
    XmPlayer music(ringCopy);
    ASSERT_EQ(music.xmLoad(module.data(), module.size()), 1);
    ASSERT_EQ(music.xmPlay(), 1);
    ASSERT_EQ(music.xmStop(), 1);  // the music button, off and on again
    ASSERT_EQ(music.xmPlay(), 1);
    ASSERT_EQ(ringCopy.plays.size(), 2u);
    EXPECT_EQ(fnv1a(ringCopy.plays[1]), fnv1a(ringCopy.plays[0])) << "played again";
    // This form of std::equal takes its length from the first range, so the ring must hold at
    // least the 30 blocks rendered above.
    EXPECT_TRUE(std::equal(first.begin(), first.end(), ringCopy.plays[0].begin()));
}

TEST_F(PlayerTest, BreakPastThePatternEndKeepsTheCellInsideThePattern)
{
    test::XmImage x;
    // Speed 1 makes each row one tick of 20 ms. A pass through the song is one row of the first
    // pattern and four of the second, 100 ms, so the 120 frames below see about 20 passes.
    x.header(2, 0, 1, 2, 1, 1, 1, 125, {0, 1});
    std::vector<TestCell> first(4);
    first[0].effect = 0x0D;
    first[0].parameter = 0x40;  // row 40; the next pattern has 4 rows
    x.pattern(4, first);
    std::vector<TestCell> second(4);
    second[0] = noteCell(60);
    second[3] = noteCell(97);
    x.pattern(4, second);
    x.instrument({test::squareSample()});
    ASSERT_EQ(player.xmLoad(x.bytes.data(), x.bytes.size()), 1);
    ASSERT_EQ(player.xmPlay(), 1);
    bool sawSecondPattern = false;
    for (int frame = 0; frame < 120; ++frame) {
        clock.advance(1.0 / 60);
        EXPECT_LT(player.xmRow(), 4);
        if (player.xmOrder() == 1) {
            sawSecondPattern = true;
            const uint16_t cell = player.xmCell(0);
            // The values are those of row 0, of the empty rows 1 and 2, and of row 3, where the
            // key off written as 97 reads back as 255. Anything else was read from outside the
            // pattern.
            EXPECT_TRUE(cell == 60 + 256 || cell == 0 || cell == 255 + 256) << cell;
        }
    }
    // Without this the checks inside the loop could pass by never having run.
    EXPECT_TRUE(sawSecondPattern);
}

TEST_F(PlayerTest, HeadlessPlaybackIsDeterministic)
{
    auto trace = [this](XmPlayer& p) {
        std::vector<int> rows;
        p.xmLoad(image.data(), image.size());
        p.xmPlay();
        for (int f = 0; f < 300; ++f) {
            clock.advance(1.0 / 60);
            rows.push_back(p.xmOrder() * 1000 + p.xmRow() * 10 + (p.xmCell(0) & 0xFF));
        }
        // Both players share one device, so the first gives it up before the second starts.
        p.xmUnload();
        return rows;
    };
    const auto first = trace(player);
    // The clock already stands 5 s further on here, so equal traces also show that playback does
    // not depend on the absolute time.
    XmPlayer other(*device);
    EXPECT_EQ(trace(other), first);
}

TEST_F(PlayerTest, WithoutAModuleEverythingIsHarmless)
{
    // Only the first 8 bytes of the 17-byte text that opens an XM file, so the load must cope with
    // input that ends early.
    const uint8_t junk[] = {'E', 'x', 't', 'e', 'n', 'd', 'e', 'd'};
    EXPECT_EQ(player.xmLoad(junk, sizeof junk), 0);
    EXPECT_EQ(player.xmLoad(nullptr, 0), 0);
    EXPECT_EQ(player.xmPlay(), 0);
    EXPECT_EQ(player.xmStop(), 0);
    EXPECT_EQ(player.xmChannels(), 0);
    EXPECT_EQ(player.xmCell(0), 0);
    EXPECT_EQ(player.xmOrder(), 0);
    EXPECT_EQ(player.startRender(), 0);
    player.xmUnload();
    player.xmUnload();
}

TEST_F(PlayerTest, LoadingAnotherModuleReplacesThePlayingOne)
{
    ASSERT_EQ(player.xmLoad(image.data(), image.size()), 1);
    ASSERT_EQ(player.xmPlay(), 1);
    advance(0.5);
    // Three channels instead of two, so that xmChannels tells the new module from the old one.
    const auto single = test::simpleModule(3, {{}}, {0});
    ASSERT_EQ(player.xmLoad(single.data(), single.size()), 1);
    EXPECT_EQ(player.xmChannels(), 3);
    EXPECT_EQ(player.xmTime(), 0) << "the old module was stopped";
    advance(0.5);
    // Loading stops the old song but does not start the new one, so the clock moves on and the
    // time stays 0.
    EXPECT_EQ(player.xmTime(), 0);
}

}  // namespace
}  // namespace quarnex

/*
 * Builds small XM images in memory, loads them and checks what the loader makes of odd, damaged or
 * extreme input. XmImage appends the header, patterns and instruments in file order, and some
 * tests then alter or cut the bytes. Input that can be repaired, such as a loop past the sample
 * end or an oversized song length, must load with corrected values. Input that cannot be played
 * must give a null module and a reason in words.
 */
#include "tests/xm/xm_image.h"
#include "xm/loader.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarnex {
namespace {

using test::TestCell;
using test::TestSample;
using test::XmImage;

using ModulePtr = std::unique_ptr<const XmModule>;

// Gives null when the image is rejected, so the tests assert on the result before they look inside
// the module.
ModulePtr load(const std::vector<uint8_t>& image)
{
    return loadModule(image);
}

TEST(XmLoader, HeaderSize56PutsFirstPatternAt116AndStillReadsOrdersFrom80)
{
    XmImage x;
    // The header size is counted from byte 60, so 56 puts the first pattern at 60 + 56 = 116.
    x.header(2, 0, 1, 1, 0, 0, 6, 125, {0, 0}, 56);
    ASSERT_EQ(x.bytes.size(), 116u);
    x.patternRaw(2, {0x81, 0x31, 0x81, 0x32});
    const ModulePtr m = load(x.bytes);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->patterns[0].rows, 2);
    EXPECT_EQ(m->patterns[0].cells[0].note, 0x31);
    EXPECT_EQ(m->patterns[0].cells[1].note, 0x32);
    EXPECT_EQ(m->orderTable[0], 0);
    // Orders are read from byte 80 whatever the header size says, so entry 36 is byte 116, the
    // first byte of the pattern header, which holds its length of 9.
    EXPECT_EQ(m->orderTable[36], 9) << "entries past the header come from the pattern data";
}

TEST(XmLoader, InstrumentsWithoutSamplesAreSkippedByTheirSize)
{
    // The loader has to advance by the size stored in the instrument. Were it to assume one fixed
    // size, the other would shift the next instrument and spoil its sample.
    for (uint32_t size : {29u, 33u}) {
        XmImage x;
        x.header(1, 0, 1, 1, 2, 0, 6, 125, {0});
        x.patternRaw(1, {0x80});
        x.instrumentWithoutSamples(size);
        TestSample s;
        // Deltas add up to 16, 32 and 16 (0xF0 is -16), and widening to 16 bits multiplies them by
        // 256.
        s.data = {0x10, 0x10, 0xF0};
        x.instrument({s});
        const ModulePtr m = load(x.bytes);
        ASSERT_TRUE(m) << size;
        EXPECT_EQ(m->instruments[0].numberOfSamples, 0);
        EXPECT_EQ(m->instruments[0].samples[5], &emptySample);
        ASSERT_EQ(m->instruments[1].numberOfSamples, 1);
        const XmSample& d = *m->instruments[1].samples[0];
        ASSERT_EQ(d.length, 3u) << size;
        EXPECT_EQ(d.data[0], 4096);
        EXPECT_EQ(d.data[1], 8192);
        EXPECT_EQ(d.data[2], 4096);
        // Unused sample slots point at one shared empty sample rather than being null.
        EXPECT_EQ(m->instruments[1].samples[1], &emptySample);
    }
}

TEST(XmLoader, OrderNamingAnUnstoredPatternGets64EmptyRows)
{
    XmImage x;
    x.header(2, 0, 3, 1, 0, 0, 6, 125, {0, 5});
    x.patternRaw(1, {0x80, 0x80, 0x80});
    const ModulePtr m = load(x.bytes);
    ASSERT_TRUE(m);
    // Order entry 5 needs slots 0 to 5, six in all, though one pattern is stored. The filler has
    // 64 rows of 3 channels, which is why 192 cells are checked.
    EXPECT_EQ(m->referencedPatterns, 6);
    EXPECT_EQ(m->patternSlots, 6);
    EXPECT_EQ(m->patterns[5].rows, 64);
    for (int i = 0; i < 64 * 3; ++i)
        EXPECT_EQ(m->patterns[5].cells[i].note, 0);
}

TEST(XmLoader, PackedAndPlainCells)
{
    XmImage x;
    x.header(1, 0, 4, 1, 0, 0, 6, 125, {0});
    // A byte with the top bit set is a mask of the fields that follow: 0x80 has none, 0x83 has
    // note and instrument. Without that bit the byte is itself the note and four more bytes
    // follow. Note 97 is key off and is stored as 255.
    x.patternRaw(1, {0x80, 97, 0, 0, 0, 0, 0x83, 0x31, 0x02, 0x31, 0x02, 0x40, 0x0F, 0x06});
    const ModulePtr m = load(x.bytes);
    ASSERT_TRUE(m);
    const PatternCell* c = m->patterns[0].cells.data();
    const PatternCell expected[4] = {{0, 0, 0, 0, 0}, {255, 0, 0, 0, 0}, {49, 2, 0, 0, 0}, {49, 2, 0x40, 15, 6}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c[i].note, expected[i].note) << i;
        EXPECT_EQ(c[i].instrument, expected[i].instrument) << i;
        EXPECT_EQ(c[i].volume, expected[i].volume) << i;
        EXPECT_EQ(c[i].effect, expected[i].effect) << i;
        EXPECT_EQ(c[i].parameter, expected[i].parameter) << i;
    }
}

TEST(XmLoader, OutOfRangeNotesAndInstrumentsBecomeEmpty)
{
    XmImage x;
    x.header(1, 0, 3, 1, 0, 0, 6, 125, {0});
    // Note and instrument are judged separately: the first cell loses both 98 and 129, while the
    // second loses note 127 and keeps instrument 1. Instrument 5 stays although this module has no
    // instruments, so the module's own count is not the limit.
    x.patternRaw(1, {98, 129, 0, 0, 0, 127, 1, 0, 0, 0, 0x83, 200, 5});
    const ModulePtr m = load(x.bytes);
    ASSERT_TRUE(m);
    const PatternCell* c = m->patterns[0].cells.data();
    EXPECT_EQ(c[0].note, 0);
    EXPECT_EQ(c[0].instrument, 0);
    EXPECT_EQ(c[1].note, 0);
    EXPECT_EQ(c[1].instrument, 1);
    EXPECT_EQ(c[2].note, 0);
    EXPECT_EQ(c[2].instrument, 5);
}

// One stored sample and the length and loop the loader should give it, counted in sample values
// and not in bytes.
struct SampleCase {
    const char* name;
    TestSample sample;
    uint32_t length, loopStart, loopLength;
    uint8_t loopType;
};

// Takes the loop start and length in bytes, as the file stores them; bit 0x10 of the type marks
// 16-bit data.
TestSample sampleOf(std::vector<uint8_t> data, uint8_t type, uint32_t loopStart, uint32_t loopLength)
{
    TestSample s;
    s.data = std::move(data);
    s.type = type;
    s.loopStart = loopStart;
    s.loopLength = loopLength;
    return s;
}

TEST(XmLoader, SampleLoopsAreNormalised)
{
    const std::vector<uint8_t> hundred(100, 1);
    const std::vector<uint8_t> hundredWords(200, 0);
    // A loop that cannot be used becomes no loop, with start 0 and the whole sample as its length.
    // For 16-bit data the byte counts are halved, so 20 and 60 become 10 and 30. A loop from 60
    // with length 80 is cut to 40 to end at 100, but one that starts at 150 is dropped.
    const SampleCase cases[] = {
        {"zero length", sampleOf({}, 1, 0, 0), 0, 0, 0, kLoopNone},
        {"no loop", sampleOf(hundred, 0, 20, 30), 100, 0, 100, kLoopNone},
        {"forward", sampleOf(hundred, 1, 20, 80), 100, 20, 80, kLoopForward},
        {"type 3 is ping-pong", sampleOf(hundred, 3, 10, 10), 100, 10, 10, kLoopPingPong},
        {"loop length 0", sampleOf(hundred, 1, 20, 0), 100, 0, 100, kLoopNone},
        {"16-bit halves", sampleOf(hundredWords, 0x11, 20, 60), 100, 10, 30, kLoopForward},
        {"loop past the end is cut", sampleOf(hundred, 1, 60, 80), 100, 60, 40, kLoopForward},
        {"loop start past the end", sampleOf(hundred, 2, 150, 10), 100, 0, 100, kLoopNone},
    };
    for (const SampleCase& c : cases) {
        XmImage x;
        x.header(1, 0, 1, 0, 1, 0, 6, 125, {0});
        x.instrument({c.sample});
        const ModulePtr m = load(x.bytes);
        ASSERT_TRUE(m) << c.name;
        const XmSample& s = *m->instruments[0].samples[0];
        EXPECT_EQ(s.length, c.length) << c.name;
        EXPECT_EQ(s.loopStart, c.loopStart) << c.name;
        EXPECT_EQ(s.loopLength, c.loopLength) << c.name;
        EXPECT_EQ(s.loopType, c.loopType) << c.name;
        // Samples stored as 8 bits are widened too, so the mixer meets one format.
        EXPECT_EQ(s.bits, 16) << c.name;
        EXPECT_EQ(s.data == nullptr, c.length == 0) << c.name;
    }
}

TEST(XmLoader, GuardSampleAndDeltaDecoding)
{
    std::vector<uint8_t> ramp(100, 1);  // deltas of 1: values 1..100, times 256
    ramp[0] = 0x80;                     // first value -128 * 256
    for (uint8_t type : {uint8_t(1), uint8_t(2)}) {
        XmImage x;
        x.header(1, 0, 1, 0, 1, 0, 6, 125, {0});
        x.instrument({sampleOf(ramp, type, 20, 80)});
        const ModulePtr m = load(x.bytes);
        ASSERT_TRUE(m);
        const XmSample& s = *m->instruments[0].samples[0];
        EXPECT_EQ(s.data[0], -32768);
        EXPECT_EQ(s.data[1], -32768 + 256);
        // The loop runs to the sample end, so index 100 is one past the last value. It repeats the
        // loop start for a forward loop and the last value for ping-pong, which gives
        // interpolation at the end a sensible neighbour.
        EXPECT_EQ(s.data[100], type == 1 ? s.data[20] : s.data[99]);
        // The buffer reaches at least 8 values beyond the length, and those after the guard are
        // zero.
        for (int i = 101; i < 108; ++i)
            EXPECT_EQ(s.data[i], 0);
    }
}

TEST(XmLoader, SixteenBitDeltasWrap)
{
    // Sums wrap at 16 bits: 32767 + 2 becomes -32767, and adding 0x8000 to that gives 1.
    TestSample s = sampleOf({0xFF, 0x7F, 0x02, 0x00, 0x00, 0x80}, 0x10, 0, 0);
    XmImage x;
    x.header(1, 0, 1, 0, 1, 0, 6, 125, {0});
    x.instrument({s});
    const ModulePtr m = load(x.bytes);
    ASSERT_TRUE(m);
    const XmSample& d = *m->instruments[0].samples[0];
    ASSERT_EQ(d.length, 3u);
    EXPECT_EQ(d.data[0], 32767);
    EXPECT_EQ(d.data[1], -32767);
    EXPECT_EQ(d.data[2], 1);
}

// The smallest complete module with a pattern and an instrument. The rejection test damages copies
// of it and also loads it unchanged to show that the damage is what causes the failure.
std::vector<uint8_t> validImage()
{
    XmImage x;
    x.header(1, 0, 2, 1, 1, 1, 6, 125, {0});
    x.patternRaw(1, {0x80, 0x80});
    x.instrument({test::squareSample()});
    return x.bytes;
}

TEST(XmLoader, RejectsImagesItCannotPlay)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        std::string problem;  // the loader's reason, as validation shows it
    };
    std::vector<Case> cases;
    {
        auto image = validImage();
        image[3] = 'X';
        cases.push_back({"wrong id", image, "not an XM module"});
    }
    {
        XmImage x;
        x.header(1, 0, 33, 0, 0, 0, 6, 125, {0});
        cases.push_back({"33 channels", x.bytes, "it has 33 channels; at most 32 are played"});
    }
    {
        XmImage x;
        x.header(1, 0, 1, 1, 0, 0, 6, 125, {0});
        x.patternRaw(257, {});
        cases.push_back({"257 rows", x.bytes, "a pattern has more than 256 rows"});
    }
    {
        XmImage x;
        x.header(1, 0, 1, 0, 1, 0, 6, 125, {0});
        const size_t start = x.bytes.size();
        // Writes an instrument header by hand: size, 23 bytes of name and type, then the sample
        // count. Padding it to the full 263 bytes leaves the count of 17 as the reason for
        // rejection, not a short image.
        x.u32(263);
        x.fill(23);
        x.u16(17);
        x.bytes.resize(start + 263);
        cases.push_back({"17 samples", x.bytes, "an instrument has more than 16 samples"});
    }
    // 16 bytes are fewer than the 17 of the id text, and 70 stop before the order table at byte
    // 80. The cuts at 100 and 340 leave the fixed header fields whole, so the shortage is reported
    // for the pattern.
    for (const auto& [cut, problem] : {std::pair<size_t, const char*>{16, "not an XM module"},
                                       {70, "it ends inside its header"},
                                       {100, "it ends inside a pattern"},
                                       {340, "it ends inside a pattern"}}) {
        auto image = validImage();
        image.resize(cut);
        cases.push_back({"truncated header", image, problem});
    }
    {
        XmImage x;
        x.header(1, 0, 4, 1, 0, 0, 6, 125, {0});
        // 64 rows of 4 channels need 256 cells, and two are stored.
        x.patternRaw(64, {0x80, 0x80});
        cases.push_back({"truncated pattern data", x.bytes, "it ends inside a pattern"});
    }
    for (const Case& c : cases) {
        std::string problem;
        // Both overloads must reject the image, but just the second hands back the reason.
        EXPECT_FALSE(load(c.image)) << c.name;
        EXPECT_FALSE(loadModule(c.image, problem)) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
    }
    std::string problem;
    EXPECT_TRUE(loadModule(validImage(), problem));
    EXPECT_EQ(problem, "");
}

TEST(XmLoader, SampleDataCutOffByTheEndOfTheImageShortensTheSample)
{
    XmImage x;
    x.header(1, 0, 1, 0, 1, 0, 6, 125, {0});
    TestSample s = sampleOf(std::vector<uint8_t>(40, 1), 1, 30, 70);
    // The header promises 100 bytes and 40 follow. The loop from 30 must then shrink from 70 to
    // 10, and the guard value is taken from the loop start after the shortening, at index 40.
    s.declaredLength = 100;
    x.instrument({s});
    const ModulePtr m = load(x.bytes);
    ASSERT_TRUE(m);
    const XmSample& d = *m->instruments[0].samples[0];
    EXPECT_EQ(d.length, 40u);
    EXPECT_EQ(d.loopStart, 30u);
    EXPECT_EQ(d.loopLength, 10u);
    EXPECT_EQ(d.data[40], d.data[30]);
}

TEST(XmLoader, EnvelopesAreKeptInsideTheirTables)
{
    XmImage x;
    x.header(1, 0, 1, 0, 1, 0, 6, 125, {0});
    test::TestEnvelope envelope;
    for (uint16_t p = 0; p < 12; ++p)
        envelope.points.push_back({uint16_t(p * 4), 1000});
    envelope.type = 1;
    x.instrument({test::squareSample()}, envelope);
    // Counts back from the end over 32 bytes of sample data, a 40-byte sample header and the
    // 263-byte instrument header. The point count sits at offset 225 there: 33 bytes, the 96-byte
    // keymap and two envelopes of 48 bytes each.
    x.bytes[x.bytes.size() - 32 - 40 - 263 + 225] = 200;  // number of volume points
    const ModulePtr m = load(x.bytes);
    ASSERT_TRUE(m);
    // The count of 200 is cut to the 12 points the table holds, and the height of 1000 to 64.
    EXPECT_EQ(m->instruments[0].volumePoints, 12);
    EXPECT_EQ(m->instruments[0].volumeEnvelope[3].y, 64);
    EXPECT_EQ(m->instruments[0].volumeType, 1);
}

TEST(XmLoader, SongLengthAndRestartAreKeptInsideTheOrderTable)
{
    XmImage x;
    x.header(300, 280, 1, 1, 0, 0, 6, 125, {0});
    x.patternRaw(1, {0x80});
    const ModulePtr m = load(x.bytes);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->songLength, 256);
    // 280 lies beyond the 256 orders that are kept, so the song restarts from the beginning and
    // not from the last order.
    EXPECT_EQ(m->restartPosition, 0);
}

}  // namespace
}  // namespace quarnex

// Our four modules (compiled from their scores: tests/assets/regenerated_test.sh): shaped as the reader expects,
// long enough to read by, balanced with each other, and together using the player's effects.
#include "xm/loader.h"
#include "xm/xm.h"
#include "tests/files.h"
#include "platform/headless_wave_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace quarnex {
namespace {

std::vector<uint8_t> readFile(const std::string& path)
{
    return testFileBytes(path);
}

// Modules are numbered from 1 to 4, and the same number indexes kRoster.
std::string modulePath(int n)
{
    return "assets/modules/module" + std::to_string(n) + ".xm";
}

// Reads a little-endian value byte by byte, so it does not depend on alignment or on the host's
// byte order. The caller must make sure that all four bytes lie inside the vector.
uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t le16(const std::vector<uint8_t>& b, size_t at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}

// The text of a fixed-width name field, without its padding.
std::string field(const std::vector<uint8_t>& b, size_t at, size_t width)
{
    std::string s(b.begin() + long(at), b.begin() + long(at + width));
    // Cuts at the first NUL. A name that fills its field has none, and then the whole width is
    // returned; padding with spaces is kept.
    return s.substr(0, s.find('\0'));
}

// What the file itself says, read directly: the loader widens every sample to 16 bits.
struct RawShape {
    std::string title, tracker;
    std::vector<std::string> instrumentNames;
    std::vector<int> samplesPerInstrument;
    std::vector<uint8_t> sampleTypes;
    bool anyPanningEnvelopeOrAutoVibrato = false;  // volume envelopes are welcome
};

// Walks the file in stored order, moving on by the sizes found in it: header, patterns, then each
// instrument with its sample headers and sample data. It does no bounds checks, so it needs a
// complete, well-formed module.
RawShape readShape(const std::vector<uint8_t>& b)
{
    RawShape shape;
    shape.title = field(b, 17, 20);
    shape.tracker = field(b, 38, 20);
    // The header size counts from byte 60 and includes its own four bytes.
    size_t at = 60 + le32(b, 60);
    // A pattern takes its header length plus the packed data size stored at offset 7.
    for (int p = 0; p < le16(b, 70); ++p)
        at += le32(b, at) + le16(b, at + 7);
    for (int i = 0; i < le16(b, 72); ++i) {
        const size_t start = at;
        shape.instrumentNames.push_back(field(b, at + 4, 22));
        const int samples = le16(b, at + 27);
        shape.samplesPerInstrument.push_back(samples);
        // The stored size leads to the sample headers, or straight to the next instrument when
        // there are no samples.
        at = start + le32(b, start);
        if (samples == 0)
            continue;
        // Point counts, types and the auto-vibrato bytes sit after keymap and both envelopes.
        const size_t counts = start + 33 + 96 + 96;
        // Offsets 1 and 9 are the panning envelope's point count and type, and 10 to 13 the
        // auto-vibrato settings. Offsets 0 and 8 belong to the volume envelope and are left out on
        // purpose.
        for (size_t k : {1, 9, 10, 11, 12, 13})
            shape.anyPanningEnvelopeOrAutoVibrato = shape.anyPanningEnvelopeOrAutoVibrato || b[counts + k] != 0;
        // All sample headers of an instrument come before any of its sample data, so the lengths
        // are summed first and skipped together after the last header.
        uint32_t dataBytes = 0;
        for (int s = 0; s < samples; ++s) {
            shape.sampleTypes.push_back(b[at + 14]);
            dataBytes += le32(b, at);
            at += 40;
        }
        at += dataBytes;
    }
    return shape;
}

struct Roster {
    const char* title;
    const char* composer;
    bool linear;
};
// Entry 0 is a blank filler that lets the module number be used as the index; the loops start at
// 1.
constexpr Roster kRoster[5] = {{}, {"Harbour Lights", "Quillmoth", true}, {"Copper Bars Forever", "Tesselat", false},
                               {"Slow Scroller", "Mornglass", true}, {"Vector Rush", "Harrowlight", false}};

// Keeps the loaded module alive for as long as a test holds references into it. The pointer is
// null if loading failed, so it must be checked first.
struct Loaded {
    explicit Loaded(const std::vector<uint8_t>& image) : module(loadModule(image)) {}
    std::unique_ptr<const XmModule> module;
};

TEST(XmModules, ShapedLikeTheReaderModules)
{
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> image = readFile(modulePath(n));
        const RawShape shape = readShape(image);
        EXPECT_EQ(shape.title, kRoster[n].title);
        EXPECT_EQ(shape.tracker.find("xmscore"), std::string::npos);
        EXPECT_EQ(shape.tracker.find("quarnex"), std::string::npos);
        // The XM header has no field for an author, so the composer is looked for in the
        // instrument names, where any one may contain it.
        EXPECT_TRUE(std::any_of(shape.instrumentNames.begin(), shape.instrumentNames.end(), [&](const std::string& s) {
            return s.find(kRoster[n].composer) != std::string::npos;
        }));
        for (int samples : shape.samplesPerInstrument)
            EXPECT_LE(samples, 1);
        for (uint8_t type : shape.sampleTypes)
            EXPECT_TRUE(type == 0 || type == 1) << int(type);  // 8-bit, no loop or a forward loop
        EXPECT_FALSE(shape.anyPanningEnvelopeOrAutoVibrato);

        Loaded loaded(image);
        ASSERT_TRUE(loaded.module);
        const XmModule& m = *loaded.module;
        EXPECT_GE(m.numberOfChannels, 4);
        EXPECT_LE(m.numberOfChannels, 8);
        EXPECT_TRUE(m.defaultTempo == 5 || m.defaultTempo == 6);
        EXPECT_EQ(m.defaultBpm, 125);
        // Bit 0 of the flags selects linear frequencies; without it the module uses Amiga periods.
        EXPECT_EQ((m.flags & 1) != 0, kRoster[n].linear);
        // Counts different patterns among the orders that are played, so repeating a pattern does
        // not help to reach 16.
        std::set<int> played(m.orderTable, m.orderTable + m.songLength);
        EXPECT_GE(played.size(), 16u);
        for (int p = 0; p < m.patternSlots; ++p)
            EXPECT_EQ(m.patterns[p].rows, 64) << "pattern " << p;
    }
}

struct Listening {
    // Stays 0 if the song has not returned within the time limit, which then fails the check for
    // three minutes.
    double firstRepeatSeconds = 0;
    // In units of 16-bit sample values, over both output channels.
    double rms = 0;
    double clippedShare = 0;
    int barNotes = 0;  // played rows' notes that the note bars show (46..83)
};

// Plays the module from the start to its first return in the order list (at most six
// minutes), measuring the first three minutes.
Listening listen(const std::vector<uint8_t>& image)
{
    VirtualClock clock;
    const std::unique_ptr<LoopingWaveOut> device = createHeadlessLoopingWaveOut(clock);
    XmPlayer player(*device);
    Listening out;
    if (!player.xmLoad(image.data(), image.size()) || !player.startRender())
        return out;
    // A second copy of the module, used to look up the cells of the rows that the player reports.
    Loaded loaded(image);
    const long threeMinutes = 180L * kAudioRate / kXmBlockFrames;
    // Two values per frame, for stereo.
    std::vector<int16_t> block(2 * kXmBlockFrames);
    double energy = 0;
    long clipped = 0, samples = 0;
    int lastOrder = 0, lastRow = -1;
    for (long b = 0; b < 2 * threeMinutes; ++b) {
        const XmPositionRecord record = player.renderBlock(block.data());
        if (b < threeMinutes) {
            for (int16_t s : block) {
                energy += double(s) * s;
                clipped += s == 32767 || s == -32768;
            }
            samples += long(block.size());
        }
        // An order lower than the last one means the song went back, either at its end or by a
        // position jump. The check comes before the notes are counted, so the row returned to is
        // not counted again.
        if (record.orderPosition < lastOrder) {
            out.firstRepeatSeconds = double(b) * kXmBlockFrames / kAudioRate;
            break;
        }
        // A row lasts for several blocks, so its notes are counted when it is entered. Starting
        // lastRow at -1 makes the first row of the song count as well.
        if (record.row != lastRow || record.orderPosition != lastOrder) {
            // The lookup may give null, which the loop condition treats as a row without notes.
            const PatternCell* cells = rowCells(*loaded.module, record.orderPosition, record.row);
            for (int c = 0; cells && c < loaded.module->numberOfChannels; ++c)
                out.barNotes += cells[c].note >= 46 && cells[c].note <= 83;
        }
        lastOrder = record.orderPosition;
        lastRow = record.row;
    }
    out.rms = std::sqrt(energy / double(std::max(samples, 1L)));
    out.clippedShare = double(clipped) / double(std::max(samples, 1L));
    return out;
}

TEST(XmModules, LongBalancedUnclippedAndFeedingTheNoteBars)
{
    // Starting values that the first module replaces: no 16-bit signal reaches an RMS of 1e9.
    double quietest = 1e9, loudest = 0;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const Listening heard = listen(readFile(modulePath(n)));
        EXPECT_GE(heard.firstRepeatSeconds, 180.0);
        EXPECT_LE(heard.clippedShare, 0.001);
        EXPECT_GE(heard.barNotes, 300);
        EXPECT_GT(heard.rms, 1000);
        quietest = std::min(quietest, heard.rms);
        loudest = std::max(loudest, heard.rms);
    }
    // The loudness ratio in decibels: 1400 against 1000 is about 2.9 and passes, while a ratio of
    // 1.42 is already just over 3.
    EXPECT_LE(20 * std::log10(loudest / quietest), 3.0);
}

// Effects as "type" or "type.subcommand" for E; volume-column forms as "vol:kind".
std::set<std::string> effectsUsed(const XmModule& m)
{
    std::set<std::string> used;
    // Goes through the order list and not the stored patterns, so an effect in a pattern that is
    // never ordered does not count.
    for (int o = 0; o < m.songLength; ++o) {
        const XmPattern& p = m.patterns[m.orderTable[o]];
        for (int i = 0; i < p.rows * m.numberOfChannels; ++i) {
            const PatternCell& c = p.cells[i];
            // The upper half of the parameter is the subcommand, written in decimal: 0xC3 becomes
            // "E12". Effect 0 counts as arpeggio if its parameter is not 0, because a cell with
            // both at 0 is simply empty.
            if (c.effect == 0xE)
                used.insert("E" + std::to_string(c.parameter >> 4));
            else if (c.effect != 0 || c.parameter != 0)
                used.insert(std::to_string(c.effect));
            // The volume column is tested apart from the effect, so one cell can add an entry for
            // each.
            if (c.volume >= 0x60 && c.volume < 0x80)
                used.insert("vol:slide");
            if (c.volume >= 0xC0 && c.volume < 0xD0)
                used.insert("vol:panning");
        }
    }
    return used;
}

TEST(XmModules, TogetherTheyUseThePlayersEffects)
{
    // Collects the effects of all four modules, since no single one has to use them all.
    std::set<std::string> used;
    for (int n = 1; n <= 4; ++n) {
        Loaded loaded(readFile(modulePath(n)));
        ASSERT_TRUE(loaded.module);
        const std::set<std::string> own = effectsUsed(*loaded.module);
        used.insert(own.begin(), own.end());
    }
    // A row is met by any one of its names, which covers effects that have several forms, such as
    // panning by command 8, by E8 or in the volume column.
    const struct {
        const char* what;
        std::vector<std::string> anyOf;
    } wanted[] = {
        {"arpeggio", {"0"}},
        {"portamento up", {"1"}},
        {"portamento down", {"2"}},
        {"tone portamento", {"3"}},
        {"vibrato", {"4"}},
        {"tremolo", {"7"}},
        {"volume slide", {"10", "vol:slide"}},
        {"sample offset", {"9"}},
        {"position jump", {"11"}},
        {"pattern break", {"13"}},
        {"pattern loop", {"E6"}},
        {"fine portamento", {"E1", "E2"}},
        {"fine volume slide", {"E10", "E11"}},
        {"note cut", {"E12"}},
        {"note delay", {"E13"}},
        {"retrigger", {"E9"}},
        {"speed and BPM", {"15"}},
        {"panning", {"8", "E8", "vol:panning"}},
    };
    for (const auto& w : wanted)
        EXPECT_TRUE(std::any_of(w.anyOf.begin(), w.anyOf.end(), [&](const std::string& e) { return used.count(e); }))
            << w.what;
}

}  // namespace
}  // namespace quarnex

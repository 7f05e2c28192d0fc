// The module score compiler: what a score says arrives in the XM image as the player reads
// it, every mistake is reported as file:line, and the instrument recipes give tuned,
// seamlessly looping, repeatable samples.
#include "tools/xmscore/parser.h"
#include "tools/xmscore/synth.h"
#include "tools/xmscore/xmscore.h"
#include "xm/loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace quarnex::xmscore {
namespace {

constexpr const char* kHeader = R"(title Small Tune
frequencies amiga
speed 5
bpm 125
channels 2
restart 1
text "by Nobody"
instrument 1 tone
  name "plain tone"
  volume 40
  panning 32
  loop 0.01 16
  layer sine x1
instrument 3 click
  cycle 128
  layer noise decay 0.01
)";

std::string score(const std::string& patterns)
{
    return std::string(kHeader) + patterns;
}

std::unique_ptr<const XmModule> load(const std::vector<uint8_t>& image)
{
    return loadModule(image);
}

// A score compiled, with its diagnostics as quarnex-gen prints them.
struct Compiled {
    // Empty when the score has an error; warnings alone do not stop the compiler from producing an
    // image.
    std::vector<uint8_t> image;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

Compiled compile(const std::string& text, const std::string& fileName)
{
    issue::Diagnostics diagnostics;
    Compiled result;
    result.image = compileScore(text, fileName, diagnostics);
    for (const issue::Diagnostic& d : diagnostics.all())
        (d.warning ? result.warnings : result.errors).push_back(issue::formatDiagnostic(d));
    return result;
}

const std::string kTwoPatterns = R"(
pattern intro
00 | C-4 01 v32 A0F | --- .. ... ...
01 |                | C#5 03 ... E92
pattern loop
00 | === .. p12 F7D | B-7 01 g15 X12
order intro loop intro
)";

TEST(XmScore, HeaderOrderAndCellsArriveAsWritten)
{
    const Compiled result = compile(score(kTwoPatterns), "small.score");
    ASSERT_TRUE(result.errors.empty()) << result.errors[0];
    EXPECT_TRUE(result.warnings.empty());
    ASSERT_GT(result.image.size(), 80u);
    // An XM file opens with a 17-character signature and the title follows it, so the ten letters
    // of the title are at offsets 17 to 26.
    EXPECT_EQ(std::string(result.image.begin() + 17, result.image.begin() + 27), "Small Tune");

    const auto module = load(result.image);
    ASSERT_TRUE(module);
    EXPECT_EQ(module->songLength, 3);
    EXPECT_EQ(module->restartPosition, 1);
    EXPECT_EQ(module->numberOfChannels, 2);
    EXPECT_EQ(module->flags & 1, 0);
    EXPECT_EQ(module->defaultTempo, 5);
    EXPECT_EQ(module->defaultBpm, 125);
    EXPECT_EQ(module->orderTable[0], 0);
    EXPECT_EQ(module->orderTable[1], 1);
    EXPECT_EQ(module->orderTable[2], 0);
    // Instruments 1 and 3, the gap at 2 and the text line after them.
    EXPECT_EQ(module->numberOfInstruments, 4);
    // Arrays in the module count from 0: index 1 is the missing instrument 2, and index 3 is the
    // text line, stored as an instrument name without samples.
    EXPECT_EQ(module->instruments[1].numberOfSamples, 0);
    EXPECT_EQ(module->instruments[3].numberOfSamples, 0);

    // Notes count from 1 at C-0, so C-4 is 4 * 12 + 1 = 49. Effect letters go on after the digits,
    // with A as 10, which makes X 33. Volume column bytes add the value to the base of their
    // command, as 0x10 + 32 does for v32.
    const struct {
        int pattern, row, channel;
        PatternCell cell;
    } cells[] = {
        {0, 0, 0, {49, 1, 0x10 + 32, 0x0A, 0x0F}},  // C-4, v32, volume slide
        {0, 0, 1, {0, 0, 0, 0, 0}},
        {0, 1, 0, {0, 0, 0, 0, 0}},                 // a blank cell
        {0, 1, 1, {62, 3, 0, 0x0E, 0x92}},          // C#5, retrigger
        {1, 0, 0, {kXmKeyOff, 0, 0xC0 + 12, 0x0F, 0x7D}},
        {1, 0, 1, {96, 1, 0xF0 + 15, 33, 0x12}},    // B-7, tone portamento column, X12
    };
    for (const auto& c : cells) {
        const PatternCell& got = module->patterns[c.pattern].cells[c.row * 2 + c.channel];
        EXPECT_EQ(got.note, c.cell.note) << c.pattern << "/" << c.row << "/" << c.channel;
        EXPECT_EQ(got.instrument, c.cell.instrument);
        EXPECT_EQ(got.volume, c.cell.volume);
        EXPECT_EQ(got.effect, c.cell.effect);
        EXPECT_EQ(got.parameter, c.cell.parameter);
    }

    const XmSample& tone = *module->instruments[0].samples[0];
    EXPECT_EQ(tone.volume, 40);
    EXPECT_EQ(tone.panning, 32);
    EXPECT_EQ(tone.loopType, kLoopForward);
    // The loop is given in cycles, and a cycle is 64 samples unless the instrument says otherwise.
    // The sample ends where its loop ends.
    EXPECT_EQ(tone.loopLength, 16u * 64u);
    EXPECT_EQ(tone.loopStart + tone.loopLength, tone.length);
    const XmSample& click = *module->instruments[2].samples[0];
    EXPECT_EQ(click.loopType, kLoopNone);
    // 128 samples per cycle need a rate four times the 8363 Hz an XM sample has at C-4, which is
    // two octaves or 24 semitones. A noise-only sample is tuned the same way.
    EXPECT_EQ(click.relativeNote, 24);
}

TEST(XmScore, AnEnvelopeArrivesAsTheLoaderReadsIt)
{
    const std::string text = std::string(kHeader) + R"(instrument 4 pad
  loop 0.01 16
  envelope 0:0 4:64 20:40 sustain 2
  fadeout 512
  layer sine x1
pattern p
00 | C-4 04 ... ... | === .. ... ...
order p p
)";
    const Compiled result = compile(text, "pad.score");
    ASSERT_TRUE(result.errors.empty()) << result.errors[0];
    const auto module = load(result.image);
    ASSERT_TRUE(module);
    const XmInstrument& pad = module->instruments[3];
    EXPECT_EQ(pad.volumePoints, 3);
    EXPECT_EQ(pad.volumeEnvelope[1].x, 4);
    EXPECT_EQ(pad.volumeEnvelope[1].y, 64);
    EXPECT_EQ(pad.volumeEnvelope[2].x, 20);
    EXPECT_EQ(pad.volumeEnvelope[2].y, 40);
    // Sustain points count from 0, so 2 is the last of the three points.
    EXPECT_EQ(pad.volumeSustain, 2);
    EXPECT_EQ(pad.volumeType, 3);  // on, with a sustain point
    EXPECT_EQ(pad.volumeFadeout, 1024);  // the loader doubles it
    EXPECT_EQ(pad.panningType, 0);
    EXPECT_EQ(pad.vibratoDepth, 0);
    EXPECT_EQ(module->instruments[0].volumeType, 0) << "no envelope unless asked for";
}

TEST(XmScore, EveryVolumeColumnFormHasItsByte)
{
    // Each letter selects a command through the high half of the byte, and the number fills the
    // low half. Only v runs past 15: v64 is 0x10 + 64 = 0x50.
    const struct {
        const char* text;
        uint8_t byte;
    } forms[] = {
        {"v00", 0x10}, {"v64", 0x50}, {"d03", 0x63}, {"c15", 0x7F}, {"b01", 0x81}, {"a02", 0x92},
        {"u04", 0xA4}, {"h05", 0xB5}, {"p00", 0xC0}, {"l07", 0xD7}, {"r08", 0xE8}, {"g09", 0xF9},
    };
    for (const auto& form : forms) {
        const Compiled result =
            compile(score(std::string("pattern p\n00 | C-4 01 ") + form.text + " ... |\norder p p\n"), "v.score");
        ASSERT_TRUE(result.errors.empty()) << form.text << ": " << result.errors[0];
        const auto module = load(result.image);
        ASSERT_TRUE(module);
        EXPECT_EQ(module->patterns[0].cells[0].volume, form.byte) << form.text;
    }
}

TEST(XmScore, MistakesAreReportedWithTheirLine)
{
    const int first = 17;  // the first line after the shared header
    const struct {
        std::string patterns;
        // The line in the whole score, header included, where the message must appear. That is
        // where the mistake shows, which for a missing layer or missing rows is the line that
        // opened the block.
        int line;
        const char* message;
    } cases[] = {
        {"pattern p\n00 | C-4 01 v64 ... \norder p\n", first + 1, "row has 1 channels, the song has 2"},
        {"pattern p\n00 | H-4 01 ... ... |\norder p\n", first + 1, "note 'H-4'"},
        {"pattern p\n00 | C-8 01 ... ... |\norder p\n", first + 1, "note 'C-8'"},
        {"pattern p\n00 | C-4 02 ... ... |\norder p\n", first + 1, "instrument 2 is not defined"},
        {"pattern p\n00 | C-4 01 v65 ... |\norder p\n", first + 1, "volume column 'v65'"},
        {"pattern p\n00 | C-4 01 ... I01 |\norder p\n", first + 1, "does nothing in an XM player"},
        {"pattern p\n00 | C-4 01 ... A0G |\norder p\n", first + 1, "effect 'A0G'"},
        {"pattern p\n00 | C-4 01 ... |\norder p\n", first + 1, "a cell is 'NOTE INSTRUMENT VOLUME EFFECT'"},
        {"pattern p\n00 | |\n02 | |\norder p\n", first + 2, "row 02 where row 1 was expected"},
        {"pattern p\n00 | |\norder p q\n", first + 2, "order names pattern 'q', which is not defined"},
        {"pattern p\n00 | |\npattern p\n00 | |\norder p\n", first + 2, "pattern 'p' is already defined at line 17"},
        {"00 | |\norder p\n", first, "a row outside a pattern"},
        {"pattern p\norder p\n", first, "pattern 'p' has no rows"},
        {"pattern p\n00 | |\nspeed 40\norder p\n", first + 2, "speed must be a whole number from 1 to 31"},
        {"pattern p\n00 | |\norder p\ntempo 6\n", first + 3, "unknown keyword 'tempo'"},
        {"instrument 1 again\n  layer sine x1 decay 1\n", first, "instrument 1 is already defined at line 8"},
        {"instrument 4 x\n  layer sine decay 0.1 wobble 3\n", first + 1, "unknown layer option 'wobble'"},
        {"instrument 4 x\n  layer sine x1\n", first + 1, "needs the instrument's 'length' or 'loop'"},
        {"instrument 4 x\n  loop 0.1 8\n  layer sine attack 0.2\n", first + 2, "after the loop start at 0.100 s"},
        {"instrument 4 x\n  layer pulse duty 2 decay 1\n", first + 1, "duty must be a number from 0.01 to 0.99"},
        {"instrument 4 x\n  layer noise sweep 20hz 0.1 decay 1\n", first + 1, "sweep target '20hz'"},
        {"instrument 4 x\n  name \"a name far longer than twenty-two\"\n  layer sine decay 1\n", first + 1,
         "name is longer than 22 characters"},
        {"instrument 4 x\n", first, "instrument 4 has no layer"},
        {"instrument 4 x\n  envelope 0:64\n  layer sine decay 1\n", first + 1, "an envelope has 2 to 12 points"},
        {"instrument 4 x\n  envelope 2:64 9:0\n  layer sine decay 1\n", first + 1, "start at tick 0 and go forward"},
        {"instrument 4 x\n  envelope 0:64 9:65\n  layer sine decay 1\n", first + 1, "envelope level"},
        {"instrument 4 x\n  envelope 0:64 9:0 sustain 2\n  layer sine decay 1\n", first + 1, "sustain point"},
        {"instrument 4 x\n  fadeout 300\n  layer sine decay 1\n", first, "a fadeout acts only with an 'envelope'"},
    };
    for (const auto& c : cases) {
        const Compiled result = compile(score(c.patterns), "bad.score");
        EXPECT_TRUE(result.image.empty()) << c.message;
        ASSERT_FALSE(result.errors.empty()) << c.message;
        const std::string expected = "bad.score:" + std::to_string(c.line) + ": ";
        bool found = false;
        // All the errors are searched because the wanted one need not be the first: many of these
        // scores have a single order entry, which also clashes with restart 1 in the header.
        for (const std::string& e : result.errors)
            found = found || (e.rfind(expected, 0) == 0 && e.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << "wanted " << expected << c.message << "\ngot " << result.errors[0];
    }
}

TEST(XmScore, ARepeatedNameIsOneMistake)
{
    // The repeated block has contents of its own, and the second score even gives it another row.
    // None of that may add to the one complaint about the name. Both order lists have two entries,
    // so restart 1 stays valid.
    for (const char* repeat : {"instrument 1 again\n  volume 3\n  layer sine x1 decay 1\npattern p\n00 | |\norder p p\n",
                               "pattern p\n00 | |\npattern p\n00 | |\n01 | |\norder p p\n"}) {
        const Compiled result = compile(score(repeat), "twice.score");
        EXPECT_EQ(result.errors.size(), 1u) << repeat;
    }
}

TEST(XmScore, ScoreWideMistakesAndWarnings)
{
    const Compiled untitled = compile("speed 6\n", "s.score");
    ASSERT_EQ(untitled.errors.size(), 2u);
    EXPECT_EQ(untitled.errors[0], "s.score:1: the score needs a 'title'");
    EXPECT_EQ(untitled.errors[1], "s.score:1: the score needs an 'order' list");

    const Compiled unused = compile(score("pattern p\n00 | |\npattern spare\n00 | |\norder p p\n"), "s.score");
    EXPECT_TRUE(unused.errors.empty());
    ASSERT_EQ(unused.warnings.size(), 1u);
    EXPECT_EQ(unused.warnings[0], "s.score:19: warning: pattern 'spare' is never played");

    // With one order entry only restart 0 would be valid. The error points to the restart line in
    // the header, not to the order line.
    const Compiled restart = compile(score("pattern p\n00 | |\norder p\n"), "s.score");
    ASSERT_FALSE(restart.errors.empty());
    EXPECT_EQ(restart.errors[0], "s.score:6: restart 1 lies beyond the order list (1 entries, counted from 0)");
}

TEST(XmScore, AFloodOfMistakesIsCutShort)
{
    std::string text = score("pattern p\n00 | |\norder p p\n");
    for (int i = 0; i < 500; ++i)
        text += "nonsense " + std::to_string(i) + "\n";
    const Compiled result = compile(text, "flood.score");
    EXPECT_TRUE(result.image.empty());
    ASSERT_EQ(result.errors.size(), size_t(issue::Diagnostics::kPerFile) + 1);
    EXPECT_EQ(result.errors[0], "flood.score:20: unknown keyword 'nonsense'");
    EXPECT_EQ(result.errors.back(), "flood.score:40: 480 more problems in this file left unsaid");
}

TEST(XmScore, CommentsNeedABlankBeforeTheHash)
{
    // The sharp sign in C#4 follows a letter and so belongs to the note, while the other hashes
    // follow a blank and start a comment.
    const Compiled result =
        compile(score("pattern p  # the only one\n00 | C#4 01 ... ... | # row 0\norder p p # twice\n"), "c.score");
    ASSERT_TRUE(result.errors.empty()) << result.errors[0];
    const auto module = load(result.image);
    ASSERT_TRUE(module);
    EXPECT_EQ(module->patterns[0].cells[0].note, 50);
}

// Wraps instrument lines in the smallest score that parses and returns the instrument. The lines
// must be indented and end with a line break, or the pattern keyword would join the last of them.
Instrument recipe(const std::string& lines)
{
    Score parsed;
    issue::Diagnostics diagnostics;
    issue::FileDiagnostics d(diagnostics, "r.score");
    const std::string text = "title t\nchannels 1\ninstrument 1 r\n" + lines + "pattern p\n00 |\norder p\n";
    // This function returns a value, and GoogleTest's fatal ASSERT macros work only in functions
    // returning void. A failed parse is recorded and the function goes on.
    EXPECT_TRUE(parseScore(text, parsed, d))
        << (diagnostics.all().empty() ? "" : issue::formatDiagnostic(diagnostics.all()[0]));
    // A failed parse may leave no instrument, so an empty one is returned instead of reading past
    // the end of the list.
    return parsed.instruments.empty() ? Instrument{} : parsed.instruments[0];
}

TEST(XmScore, SamplesPlayMiddleCAtC4)
{
    for (int cycle : {32, 64, 96, 128}) {
        Instrument in = recipe("  cycle " + std::to_string(cycle) + "\n  layer sine decay 0.1\n");
        const SampleData s = synthesize(in);
        // The player's C-4 rate for this relative note and finetune, against the wanted one.
        const double rate = 8363.0 * std::pow(2.0, (s.relativeNote + s.finetune / 128.0) / 12.0);
        const double cents = 1200.0 * std::log2(rate / (kMiddleC * cycle));
        // A finetune step is 1/128 of a semitone, about 0.78 cents, so rounding to the nearest
        // step is off by at most 0.39. For a cycle of 64, one octave up is still about 1.9 cents
        // flat, and two steps bring that to 0.3.
        EXPECT_LT(std::fabs(cents), 0.5) << cycle;
    }
}

TEST(XmScore, LoopsAreSeamlessWholeCycles)
{
    // A chord, a detuned pair and an octave below: every partial fits the loop exactly.
    const SampleData s = synthesize(
        recipe("  loop 0.05 32\n  layer saw x1 chord 0 4 7 unison 2 7 lowpass 3000 attack 0.02 decay 0.02 sustain 0.5\n"
               "  layer sine x0.5 amp 0.5\n"));
    ASSERT_TRUE(s.loop);
    // 32 cycles of 64 samples. The chord and detuned notes have to be fitted to whole periods
    // within this length, since the loop is not stretched for them.
    EXPECT_EQ(s.loopLength, 32u * 64u);
    EXPECT_EQ(s.loopStart + s.loopLength, s.data.size());
    int largestStep = 0;
    for (size_t i = s.loopStart + 1; i < s.data.size(); ++i)
        largestStep = std::max(largestStep, std::abs(s.data[i] - s.data[i - 1]));
    // At the seam the player goes from the last sample back to the loop start. That step may be no
    // larger than the largest one inside the loop, or each pass would click.
    const int seam = std::abs(s.data[s.loopStart] - s.data.back());
    EXPECT_LE(seam, largestStep);

    // A plain sine looped over 8 cycles of C-4 crosses zero upwards exactly 8 times.
    const SampleData sine = synthesize(recipe("  loop 0 8\n  layer sine x1 attack 0\n"));
    int rising = 0;
    for (size_t i = sine.loopStart; i < sine.data.size(); ++i) {
        // The loop start is compared with the last sample, as the ear meets them, so a crossing
        // exactly at the seam is counted too.
        const int before = sine.data[i == sine.loopStart ? sine.data.size() - 1 : i - 1];
        // Taking 0 as the upper side counts a crossing once even when a sample is exactly 0.
        rising += before < 0 && sine.data[i] >= 0;
    }
    EXPECT_EQ(rising, 8);
}

TEST(XmScore, NonLoopedSamplesEndInSilenceAndRepeatExactly)
{
    const std::string drum = "  cycle 96\n  drive 2\n  filter highpass 200\n"
                             "  layer sine 150hz sweep 50hz 0.05 attack 0 decay 0.2\n  layer noise amp 0.5 decay 0.05\n";
    const SampleData a = synthesize(recipe(drum));
    const SampleData b = synthesize(recipe(drum));
    ASSERT_FALSE(a.loop);
    // The longest layer sets the length: the sine's 0.2 s decay, not the noise's 0.05 s. The
    // sample rate is middle C times the 96 samples per cycle.
    EXPECT_EQ(a.data.size(), size_t(std::lround(0.2 * kMiddleC * 96)));
    EXPECT_EQ(a.data.back(), 0);
    EXPECT_EQ(a.data, b.data);
    int peak = 0;
    for (int8_t v : a.data)
        peak = std::max(peak, std::abs(int(v)));
    EXPECT_EQ(peak, 127);
    // The noise comes from a seeded generator, so the same recipe repeats to the byte and only
    // another seed changes it.
    const SampleData otherNoise = synthesize(recipe("  seed 7\n" + drum));
    EXPECT_NE(a.data, otherNoise.data);
}

}  // namespace
}  // namespace quarnex::xmscore

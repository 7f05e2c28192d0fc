// The song compiler and our music routine: small scores compiled and assembled for real,
// then played frame by frame through the emulator.
#include "tests/sid/tune_run.h"
#include "tools/sidsong/assemble.h"
#include "tools/sidsong/compile.h"
#include "tests/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quarnex {
namespace {

using namespace sidsong;
using Bytes = std::vector<uint8_t>;

const std::string kHeader = "title T\nauthor A/B\nreleased 2026 B\nload $1000\n";

// Compiles and assembles a score; errors come back formatted, one per line.
Bytes build(const std::string& score, std::string* errors = nullptr)
{
    issue::Diagnostics problems;
    const Score parsed = parseScore("t.txt", score, problems);
    // A later stage runs only when the earlier ones reported no error. The empty tune is a mere
    // filler, since the block that would assemble it is skipped as well.
    const CompiledTune tune = problems.hasErrors() ? CompiledTune{} : compileScore(parsed, problems);
    // The process number in the name keeps test processes that run at the same time from
    // overwriting each other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("sidsong-test-" + std::to_string(::getpid()) + ".sid")).string();
    if (!problems.hasErrors()) {
        // An empty string means success. Otherwise the text is reported at the score's load line.
        const std::string problem = assemble(tune.assembly, parsed.load, path);
        if (!problem.empty())
            problems.error("t.txt", parsed.loadLine, 0, problem);
    }
    std::string text;
    for (const issue::Diagnostic& d : problems.all())
        text += issue::formatDiagnostic(d) + "\n";
    // A caller that passes a string gets the diagnostics to inspect. Without one, the score is
    // expected to be clean, and a single diagnostic fails the test.
    if (errors)
        *errors = text;
    else
        EXPECT_EQ(text, "");
    // An empty image is the sign of failure, and callers check for it before they play anything.
    if (problems.hasErrors())
        return {};
    Bytes image = testFileBytes(path);
    std::filesystem::remove(path);
    return image;
}

// Registers of one voice after each play call.
struct VoiceFrame {
    uint16_t frequency;
    uint16_t pulse;
    uint8_t control, attackDecay, sustainRelease;
};

// The vectors run in parallel with one entry per frame, so index n is the state after play call n,
// counted from 0.
struct Played {
    std::vector<VoiceFrame> voices[3];
    std::vector<uint8_t> cutoff, resonanceFilter, modeVolume, rounds;
    std::vector<bool> digiActive;
};

// Runs the music routine once per frame, notes the registers and then renders the frame's samples.
// It also holds each call to fewer than 1000 instructions and at most one write to the volume
// register.
Played play(const Bytes& image, int song, int frames)
{
    TuneRun run(image, song);
    Played out;
    std::vector<int16_t> samples(SidEmulator::kFrameSamples);
    for (int frame = 0; frame < frames; ++frame) {
        const TuneRun::Call call = run.play();
        EXPECT_TRUE(call.returned) << "frame " << frame;
        EXPECT_LT(call.instructions, 1000) << "frame " << frame;
        EXPECT_LE(call.modeVolumeWrites, 1) << "frame " << frame;
        const SidChip& chip = run.emulator().chip();
        for (int v = 0; v < 3; ++v) {
            // Reads a register of the current voice by its offset. The two bytes of frequency and
            // pulse width are put together as low | high << 8.
            auto r = [&](int offset) { return chip.registerValue(sid::kVoiceRegisters * v + offset); };
            out.voices[v].push_back({uint16_t(r(sid::kFreqLo) | r(sid::kFreqHi) << 8),
                                     uint16_t(r(sid::kPwLo) | r(sid::kPwHi) << 8), r(sid::kControl),
                                     r(sid::kAttackDecay), r(sid::kSustainRelease)});
        }
        out.cutoff.push_back(chip.registerValue(sid::kFcHi));
        out.resonanceFilter.push_back(chip.registerValue(sid::kResFilt));
        out.modeVolume.push_back(chip.registerValue(sid::kModeVol));
        out.rounds.push_back(run.orderListRounds());
        run.render(samples.data());
        // Read after rendering, unlike the registers, because it is the rendering that moves the
        // sample channel on. The entry therefore tells whether a sample is still playing at the
        // end of the frame.
        out.digiActive.push_back(chip.digiChannel().active);
    }
    return out;
}

// Left open after the colon: the test appends the length in rows, as in kQuiet + "12". It fills
// the voices a test is not interested in, with the same number of rows as the voice under test,
// since order lists of different length are rejected.
const std::string kQuiet = "instrument Quiet\n  adsr 0 0 0 0\n  wave tri\npattern quiet\n  @Quiet -:";

TEST(SidSong, NotesTranspositionAndTheThreeRestarts)
{
    // The length :2 stays in force for the notes after it. At tempo 3 a note therefore takes 6
    // frames, and the six notes start at frames 0, 6, 12, 18, 24 and 30.
    const Bytes image = build(kHeader +
                              "instrument Hard\n  adsr 0 9 8 4\n  wave pulse\n"
                              "instrument Soft\n  adsr 0 9 8 4\n  wave pulse\n  restart soft\n"
                              "instrument Tied\n  adsr 0 9 8 4\n  wave pulse\n  restart none\n"
                              "pattern p\n  @Hard C4:2 D4 @Soft E4 F4 @Tied G4 A4\n" +
                              kQuiet + "12\nsong\n  tempo 3\n  v1 +5 p\n  v2 quiet\n  v3 quiet\n");
    ASSERT_FALSE(image.empty());
    const Played played = play(image, 0, 36);
    const auto& v = played.voices[0];
    struct Expect {
        int frame;
        int gate;
        int attackDecay;
        int note;  // -1: not checked
    };
    // Notes are counted in semitones from C0, so C4 is 48 and transposing by 5 gives 53. How a
    // note ends depends on the instrument of the note that follows: D4 is hard, so C4 loses its
    // gate at frames 4 and 5, while E4 is soft and costs D4 frame 11 alone.
    const Expect expects[] = {
        {0, 1, 0x09, 53},   // C4 + 5 = F4, hard restart instrument
        {3, 1, 0x09, -1},
        {4, 0, 0x00, -1},   // two frames before the next note: gate off, ADSR 0
        {5, 0, 0x00, -1},
        {6, 1, 0x09, 55},   // D4 + 5
        {10, 1, 0x09, -1},  // the next note is soft: one frame of gate off, ADSR kept
        {11, 0, 0x09, -1},
        {12, 1, 0x09, 57},
        {17, 0, 0x09, -1},
        {22, 1, 0x09, -1},  // restart none: the gate stays on
        {23, 1, 0x09, -1},
        {24, 1, 0x09, 60},
        {29, 1, 0x09, -1},
        {30, 1, 0x09, 62},
    };
    for (const Expect& e : expects) {
        EXPECT_EQ(v[size_t(e.frame)].control & 1, e.gate) << "frame " << e.frame;
        EXPECT_EQ(v[size_t(e.frame)].attackDecay, e.attackDecay) << "frame " << e.frame;
        if (e.note >= 0) {
            EXPECT_EQ(v[size_t(e.frame)].frequency, noteFrequency(e.note)) << "frame " << e.frame;
        }
        // The waveform bits stay on pulse throughout, even in the frames where the gate is off.
        EXPECT_EQ(v[size_t(e.frame)].control & 0xF0, 0x40) << "frame " << e.frame;
    }
    EXPECT_EQ(v[0].sustainRelease, 0x84);
}

TEST(SidSong, GlideLegatoSlideArpeggioVibratoAndPulse)
{
    // At tempo 3 the notes of pattern p start at frames 0, 12, 36, 48, 60 and 72 and end at 120.
    // That is 40 rows, the same length as the sweep and the quiet voice. The slide command stands
    // before the note it bends, and slide=0 ends it before the chord.
    const Bytes image = build(kHeader +
                              "arp major 0 4 7\n"
                              "instrument Lead\n  adsr 0 0 F 0\n  wave saw\n"
                              "instrument Chord\n  adsr 0 0 F 0\n  wave saw\n  arp major\n"
                              "instrument Wobble\n  adsr 0 0 F 0\n  wave saw\n  vibrato 5 3 2\n"
                              "instrument Sweep\n  adsr 0 0 F 0\n  wave pulse\n  pulse 400 sweep 64 300 600\n"
                              "pattern p\n  @Lead C4:4 glide=255 ~C5:8 ^G4:4 slide=-7 E4:4 slide=0 @Chord C4:4 "
                              "@Wobble A4:16\n"
                              "pattern s\n  @Sweep C3:40\n" +
                              kQuiet + "40\nsong\n  tempo 3\n  v1 p\n  v2 s\n  v3 quiet\n");
    ASSERT_FALSE(image.empty());
    const Played played = play(image, 0, 120);
    const auto& v = played.voices[0];
    // Glide from C4 (frame 12) up to C5 by at most 255 a frame, then held; legato to G4 at
    // frame 36 keeps the gate on.
    for (int frame = 12; frame < 36; ++frame) {
        EXPECT_GE(v[size_t(frame)].frequency, v[size_t(frame - 1)].frequency) << frame;
        EXPECT_LE(v[size_t(frame)].frequency - v[size_t(frame - 1)].frequency, 255) << frame;
        EXPECT_EQ(v[size_t(frame)].control & 1, 1) << frame;
    }
    // The 24 frames of this note allow a movement of at most 24 * 255 = 6120. The glide must have
    // arrived by its last frame and stopped exactly on C5.
    EXPECT_EQ(v[35].frequency, noteFrequency(60));
    EXPECT_EQ(v[36].frequency, noteFrequency(55));
    EXPECT_EQ(v[36].control & 1, 1) << "legato keeps the gate on";
    // Slide: E4 from frame 48 falls by 7 each frame.
    EXPECT_EQ(v[48].frequency, noteFrequency(52) - 7);
    EXPECT_EQ(v[55].frequency, noteFrequency(52) - 7 * 8);
    // Arpeggio: C, E, G a frame each from frame 60.
    const int major[3] = {0, 4, 7};
    for (int frame = 60; frame < 72; ++frame)
        EXPECT_EQ(v[size_t(frame)].frequency, noteFrequency(48 + major[(frame - 60) % 3])) << frame;
    // Vibrato: A4 from frame 72 holds for its delay, then swings round the pitch in periods
    // of 12 frames.
    const int a4 = noteFrequency(57);
    for (int frame = 72; frame < 76; ++frame)
        EXPECT_EQ(v[size_t(frame)].frequency, a4) << frame;
    int low = a4, high = a4;
    long sum = 0;
    // 36 frames are three whole periods of 12, so the swings above and below cancel out and the
    // average must come back to the note.
    for (int frame = 78; frame < 114; ++frame) {
        low = std::min<int>(low, v[size_t(frame)].frequency);
        high = std::max<int>(high, v[size_t(frame)].frequency);
        sum += v[size_t(frame)].frequency;
    }
    EXPECT_GT(high, a4);
    EXPECT_LT(low, a4);
    EXPECT_EQ(high - a4, a4 - low) << "the swing is centred on the note";
    EXPECT_NEAR(double(sum) / 36, a4, 3.0);
    // Pulse sweep: up from $400 by 64 a frame, turning at $600 and at $300.
    const auto& s = played.voices[1];
    // The first step falls in frame 0: 0x400 + 64 = 0x440. The limits are written in hexadecimal
    // and the speed in decimal. Both limits are a multiple of 64 away from the start, so the sweep
    // hits them exactly and the tests for equality below can succeed.
    EXPECT_EQ(s[0].pulse, 0x440);
    bool turnedDown = false, turnedUp = false;
    for (int frame = 1; frame < 120; ++frame) {
        EXPECT_GE(s[size_t(frame)].pulse, 0x300) << frame;
        EXPECT_LE(s[size_t(frame)].pulse, 0x600) << frame;
        turnedDown |= s[size_t(frame)].pulse == 0x600;
        turnedUp |= s[size_t(frame)].pulse == 0x300;
    }
    EXPECT_TRUE(turnedDown && turnedUp);
}

TEST(SidSong, OrderListsRepeatTransposeLoopAndSwing)
{
    // Pattern a has 4 rows, or 16 frames at 5 and 3 by turns. Three passes take 48 frames, then
    // the part after the loop point adds 16 and comes round again and again.
    const Bytes image = build(kHeader +
                              "instrument Lead\n  adsr 0 0 F 0\n  wave tri\n"
                              "pattern a\n  @Lead C4:2 D4\n" +
                              kQuiet + "4\nsong\n  tempo 5 3\n  v1 a*3 loop +2 a\n  v2 quiet*3 loop quiet\n"
                              "  v3 quiet*3 loop quiet\n");
    ASSERT_FALSE(image.empty());
    const Played played = play(image, 0, 120);
    const auto& v = played.voices[0];
    // Rows last 5 and 3 frames by turns: every note (two rows) lasts 8 frames.
    for (int note = 0; note < 14; ++note) {
        const size_t frame = size_t(8 * note);
        // The first three passes hold notes 0 to 5. From note 6, at frame 48, the looped part
        // plays two semitones higher.
        const int transpose = note >= 6 ? 2 : 0;
        EXPECT_EQ(v[frame].frequency, noteFrequency((note % 2 ? 50 : 48) + transpose)) << "note " << note;
        EXPECT_EQ(v[frame].control & 1, 1) << "note " << note;
        // Looks at the frame before the note, where the gate must be off. Note 0 has no frame
        // before it, so its own frame is checked and the gate must be on.
        EXPECT_EQ(v[frame - (note ? 1 : 0)].control & 1, note ? 0 : 1) << "hard restart before note " << note;
    }
    // The order lists go round two frames before the end of the first 64 frames, then every
    // 16 frames (the part after the loop point).
    for (int frame = 0; frame < 120; ++frame) {
        // Frames 0 to 61 give 0, frame 62 gives 1 and frame 78 gives 2. The count rises two frames
        // before the music itself comes round at 64, 80 and so on.
        const int expected = frame < 62 ? 0 : 1 + (frame - 62) / 16;
        EXPECT_EQ(played.rounds[size_t(frame)], expected) << frame;
    }
}

TEST(SidSong, FilterProgramsRoutingAndVolume)
{
    const Bytes image = build(kHeader +
                              "filter Wah lowpass bandpass res A cut 20 step 4 min 18 max 30 bounce\n"
                              "instrument Bass\n  adsr 0 0 F 0\n  wave saw\n  filter Wah\n"
                              "instrument Dry\n  adsr 0 0 F 0\n  wave saw\n"
                              "pattern b\n  @Bass C2:20 @Dry C2:20\n" +
                              kQuiet + "40\nsong\n  tempo 3\n  volume 12\n  v1 quiet\n  v2 b\n  v3 quiet\n");
    ASSERT_FALSE(image.empty());
    const Played played = play(image, 0, 100);
    // The upper nibble is the resonance, and bit 1 stands for the second voice, which plays the
    // filtered instrument.
    EXPECT_EQ(played.resonanceFilter[0], 0xA2) << "resonance A, voice 2 routed";
    // 0x10 for low-pass plus 0x20 for band-pass plus 12.
    EXPECT_EQ(played.modeVolume[0], 0x3C) << "low-pass and band-pass, volume 12";
    // As with the pulse sweep, the first frame already takes a step: 0x20 + 4.
    EXPECT_EQ(played.cutoff[0], 0x24);
    bool top = false, bottom = false;
    // The filtered note lasts 20 rows of 3 frames, so its sweep is watched up to frame 59. Steps
    // of 4 from 0x20 land exactly on 0x30 and on 0x18, and the check on the difference catches a
    // jump from one limit to the other.
    for (int frame = 1; frame < 60; ++frame) {
        EXPECT_GE(played.cutoff[size_t(frame)], 0x18);
        EXPECT_LE(played.cutoff[size_t(frame)], 0x30);
        EXPECT_EQ(std::abs(played.cutoff[size_t(frame)] - played.cutoff[size_t(frame - 1)]) <= 4, true);
        top |= played.cutoff[size_t(frame)] == 0x30;
        bottom |= played.cutoff[size_t(frame)] == 0x18;
    }
    EXPECT_TRUE(top && bottom) << "the sweep bounces between its limits";
    // Frame 70 lies in the dry note, which starts at frame 60. The mask leaves the routing bits of
    // the three voices.
    EXPECT_EQ(played.resonanceFilter[70] & 7, 0) << "a dry note takes its voice out of the filter";
}

TEST(SidSong, SamplesSongsAndSongNumbers)
{
    const std::string score = kHeader +
                              "sample Thump length 40 rate 8000 tone 100>50 decay 20\n"
                              "instrument Kick\n  sample Thump\n"
                              "instrument Lead\n  adsr 0 0 F 0\n  wave tri\n"
                              "pattern beat\n  Kick:4 -:4\n"
                              "pattern tune\n  @Lead C4:4 Kick:4\n"
                              "pattern other\n  @Lead G4:8\n" +
                              kQuiet + "8\nsong\n  tempo 3\n  v1 tune\n  v2 quiet\n  v3 quiet\n  samples beat\n"
                                       "song\n  tempo 3\n  v1 other\n  v2 quiet\n  v3 quiet\n";
    const Bytes image = build(score);
    ASSERT_FALSE(image.empty());
    // The PSID header stores the number of songs as two bytes, high byte first, at 0x0E. This is
    // the low byte.
    EXPECT_EQ(image[0x0F], 2) << "two songs";
    const Played first = play(image, 0, 40);
    EXPECT_TRUE(first.digiActive[0]) << "the samples track starts its sample at once";
    // At 20 ms a frame the sample covers two frames. The one started at frame 0 and the one
    // started by the voice at frame 12 are both over by frame 20.
    EXPECT_FALSE(first.digiActive[20]) << "40 ms of sample are over";
    EXPECT_TRUE(first.digiActive[12]) << "the voice's sample note starts it again";
    EXPECT_EQ(first.voices[0][13].control & 1, 1) << "a sample note leaves its voice's note sounding";
    // Frame 13 is one frame into the sample note, and the voice's registers still hold the C4 from
    // the row before.
    EXPECT_EQ(first.voices[0][13].frequency, noteFrequency(48));
    // Songs count from 0, so 1 is the second. Number 3 is past the end and must still lead to the
    // second song, which has no samples track and starts on G4.
    for (int song : {1, 3}) {
        const Played second = play(image, song, 40);
        EXPECT_EQ(second.voices[0][0].frequency, noteFrequency(55)) << "song " << song;
        for (bool active : second.digiActive)
            EXPECT_FALSE(active) << "song " << song;
    }
}

// A # inside a word is a sharp, as in C#4:2. After a space or at the start of a line it begins a
// comment, so the last line, #C4, gives no token.
TEST(SidSong, SharpsAreNotComments)
{
    issue::Diagnostics errors;
    const Score score = parseScore("t.txt", "pattern p  # a pattern\n  @Lead C#4:2 F#5 # two notes\n#C4\n", errors);
    EXPECT_TRUE(errors.all().empty());
    ASSERT_EQ(score.patterns.size(), 1u);
    std::vector<std::string> words;
    for (const Token& token : score.patterns[0].tokens)
        words.push_back(token.text);
    EXPECT_EQ(words, (std::vector<std::string>{"@Lead", "C#4:2", "F#5"}));
}

TEST(SidSong, MistakesAreReportedWithTheirLine)
{
    const std::string song = "song\n  v1 p\n  v2 p\n  v3 p\n";
    const std::string lead = "instrument Lead\n  adsr 0 0 F 0\n  wave tri\n";
    struct Case {
        const char* name;
        std::string score;
        std::string firstError;
    };
    // The transposition case is one semitone too high: A7 is note 93, and 93 + 2 = 95 passes the
    // last allowed note, A#7, which is 94. In the case of order lists out of step, p has 4 rows,
    // so p*2 lasts 8 against 4.
    const Case cases[] = {
        {"unknown keyword", kHeader + "tempo 6\n", "t.txt:5: unknown keyword 'tempo'"},
        {"note before an instrument", kHeader + lead + "pattern p\n  C4\n" + song,
         "t.txt:9: choose an instrument with @NAME before the first note of the pattern"},
        {"unknown instrument", kHeader + lead + "pattern p\n  @Lead C4\n  @Leed D4\n" + song,
         "t.txt:10: no instrument named 'Leed'"},
        {"bad wave step", kHeader + "instrument Lead\n  wave tri saww\n", "t.txt:6: 'saww' is not a wave step"},
        {"transposed out of range", kHeader + lead + "pattern p\n  @Lead A7\nsong\n  v1 +2 p\n  v2 p\n  v3 p\n",
         "t.txt:11: pattern 'p' transposed by 2 plays outside C0..A#7 (its note on line 9)"},
        {"order lists out of step", kHeader + lead + "pattern p\n  @Lead C4:4\nsong\n  v1 p\n  v2 p*2\n  v3 p\n",
         "t.txt:12: order list v2 lasts 8 rows and loops at row 0, but v1 lasts 4 and loops at row 0"},
        {"command after the last note", kHeader + lead + "pattern p\n  @Lead C4 tempo=5\n" + song,
         "t.txt:9: commands must stand before a note, rest or hold of the same pattern"},
        {"tempo too fast", kHeader + lead + "pattern p\n  @Lead C4\nsong\n  tempo 2\n  v1 p\n  v2 p\n  v3 p\n",
         "t.txt:10: tempo takes frames per row, 3..255"},
        {"voice instrument on the samples track",
         kHeader + lead + "pattern p\n  @Lead C4\nsong\n  v1 p\n  v2 p\n  v3 p\n  samples p\n",
         "t.txt:14: pattern 'p' is used both by a voice and by the samples track"},
        {"missing order list", kHeader + lead + "pattern p\n  @Lead C4\nsong\n  v1 p\n  v3 p\n",
         "t.txt:10: the song needs an order list 'v2'"},
        {"glide without a speed", kHeader + lead + "pattern p\n  @Lead C4 ~D4\n" + song,
         "t.txt:9: set the glide speed with glide=N in the pattern before its first ~NOTE"},
        {"tune too large for its place",
         "title T\nauthor A/B\nreleased 2026 B\nload $F800\n" + lead + "pattern p\n  @Lead C4\n" + song,
         "t.txt:4: the tune does not fit between $F800 and $FFFA"},
    };
    for (const Case& c : cases) {
        std::string errors;
        EXPECT_TRUE(build(c.score, &errors).empty()) << c.name;
        // Compares the start of the text alone, so further messages that follow from the first
        // mistake do not matter. The whole text is printed when the comparison fails.
        EXPECT_EQ(errors.substr(0, c.firstError.size()), c.firstError) << c.name << ":\n" << errors;
    }
}

}  // namespace
}  // namespace quarnex

/*
 * Turns a Style into a complete song: seven 64-row patterns, a thirteen-entry order list and six
 * instruments. compose builds the patterns one after another, each with a fresh PatternBuilder
 * that fills the four channels bar by bar. The builders share one Rng seeded from the style, so
 * the order of the builds, and of the draws made while writing the lead, decides which notes come
 * out.
 */
#include "tools/modgen/compose.h"

#include <algorithm>

namespace quarnex::modgen {
namespace {

constexpr int kChannels = 4;
constexpr int kRows = 64;
constexpr int kDrums = 0, kBass = 1, kChords = 2, kLead = 3;
// Cells count instruments from 1 because 0 means none. The values must follow the order in which
// compose pushes the instruments: kLeadIns is instruments[0], kHatIns is instruments[5].
enum InstrumentNumber : uint8_t { kLeadIns = 1, kChordIns, kBassIns, kKickIns, kSnareIns, kHatIns };
constexpr uint8_t kKeyOff = 97;
constexpr uint8_t kVolumeSlide = 0x0A, kVibrato = 0x04, kArpeggio = 0x00, kPortaUp = 0x01;

const int kMinorSteps[7] = {0, 2, 3, 5, 7, 8, 10};
const int kMajorSteps[7] = {0, 2, 4, 5, 7, 9, 11};

class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed) {}
    // n must be positive. The result comes from the upper half of the state because the low bits
    // of such a generator repeat after short periods; unsigned overflow in the step is intended.
    int below(int n)
    {
        state_ = state_ * 214013u + 2531011u;
        return int((state_ >> 16) & 0x7FFF) % n;
    }

private:
    uint32_t state_;
};

// Semitones above the tonic of scale degree d (any integer, octaves wrap).
int degreeOffset(const Style& style, int d)
{
    const int* steps = style.minor ? kMinorSteps : kMajorSteps;
    // Plain division rounds towards zero, so negative degrees are shifted first to round down.
    // Degree -1 gives octave -1 and step 6, which in minor is -12 + 10 = -2 semitones.
    const int octave = (d >= 0 ? d / 7 : (d - 6) / 7);
    return 12 * octave + steps[d - 7 * octave];
}

enum class Section { Intro, Verse, Chorus, Breakdown };

class PatternBuilder {
public:
    // Keeps references to style and rng, so both must outlive the builder. The resized cells start
    // as zeros, which is an empty cell, and the parts write only where something happens.
    PatternBuilder(const Style& style, Rng& rng) : style_(style), rng_(rng)
    {
        pattern_.rows = kRows;
        pattern_.cells.resize(kRows * kChannels);
    }

    // Meant for one call per builder, since the cells aren't cleared between calls. The intro
    // holds back the snare and chords for two bars; the breakdown keeps long chords throughout,
    // brings the bass in at bar 2 and has only a drum fill in bar 3.
    Pattern build(Section section, const int (&progression)[4])
    {
        for (int bar = 0; bar < 4; ++bar) {
            const int degree = progression[bar];
            if (section != Section::Breakdown)
                drums(bar, section == Section::Intro && bar < 2);
            else if (bar == 3)
                drumFill(bar);
            if (section != Section::Breakdown || bar >= 2)
                bass(bar, degree);
            if (section != Section::Intro || bar >= 2)
                chords(bar, degree, section == Section::Breakdown);
            if (section == Section::Verse || section == Section::Chorus)
                lead(bar, degree, section == Section::Chorus);
        }
        return pattern_;
    }

private:
    Cell& at(int row, int channel) { return pattern_.cells[row * kChannels + channel]; }

    void drums(int bar, bool sparse)
    {
        const int base = bar * 16;
        for (int r = 0; r < 16; ++r) {
            Cell& c = at(base + r, kDrums);
            // The kick is tested first and so wins a shared row: in odd bars it replaces the hat
            // on row 10. With half-time drums row 8 belongs to the snare instead.
            const bool kick = r == 0 || (!style_.halfTimeDrums && r == 8) || (r == 10 && bar % 2 == 1);
            const bool snare = !sparse && (style_.halfTimeDrums ? r == 8 : (r == 4 || r == 12));
            if (kick) {
                c = {49, kKickIns, 0, 0, 0};
            } else if (snare) {
                c = {51, kSnareIns, 0, 0, 0};
            } else if (r % 2 == 0) {
                // Volume-column bytes 0x10 to 0x50 set volumes 0 to 64, so hats sound at 40 on
                // every fourth row and at 26 between.
                c = {73, kHatIns, uint8_t(0x10 + (r % 4 == 0 ? 40 : 26)), 0, 0};
            }
        }
    }

    void drumFill(int bar)
    {
        const int base = bar * 16;
        // Four snare hits that climb in both pitch and loudness: notes 53, 54, 55, 56 at volumes
        // 24, 32, 40, 48.
        for (int r = 8; r < 16; r += 2)
            at(base + r, kDrums) = {uint8_t(49 + r / 2), kSnareIns, uint8_t(0x10 + 24 + 4 * (r - 8)), 0, 0};
    }

    void bass(int bar, int degree)
    {
        const int base = bar * 16;
        // The bass sits two octaves below the lead's tonic. With keyNote 58 in minor, degree 0
        // gives root 34, the octave 46 on row 6 and the fifth 41 on row 14.
        const int root = style_.keyNote - 24 + degreeOffset(style_, degree);
        const int fifth = style_.keyNote - 24 + degreeOffset(style_, degree + 4);
        static const int kRhythm[] = {0, 3, 6, 8, 11, 14};
        for (int r : kRhythm) {
            int note = root;
            if (r == 6)
                note = root + 12;
            else if (r == 14)
                note = fifth;
            at(base + r, kBass) = {uint8_t(note), kBassIns, 0x10 + 56, 0, 0};
        }
    }

    void chords(int bar, int degree, bool long_)
    {
        const int base = bar * 16;
        const int root = style_.keyNote - 12 + degreeOffset(style_, degree);
        const int third = degreeOffset(style_, degree + 2) - degreeOffset(style_, degree);
        const int fifth = degreeOffset(style_, degree + 4) - degreeOffset(style_, degree);
        // The arpeggio parameter holds two semitone offsets, one per nibble. A minor chord has
        // third 3 and fifth 7, giving 0x37; scale thirds and fifths stay well below 16, so neither
        // spills over.
        const uint8_t arp = uint8_t(third << 4 | fifth);
        const int step = long_ ? 16 : 4;
        for (int r = 0; r < 16; ++r) {
            Cell& c = at(base + r, kChords);
            // Short chords are struck every four rows and fade by volume slide between strikes. A
            // long chord is struck once and repeats the arpeggio on all its rows, since the effect
            // lasts just for the row that carries it.
            if (r % step == 0)
                c = {uint8_t(root), kChordIns, uint8_t(0x10 + (long_ ? 40 : 30)), kArpeggio, arp};
            else
                c = {0, 0, 0, long_ ? kArpeggio : kVolumeSlide, uint8_t(long_ ? arp : 0x02)};
            // The 0x60 range slides the volume down, here by 1 on every fourth row. Row 0 is
            // excluded to keep its starting volume.
            if (long_ && r > 0)
                c.volume = uint8_t(0x60 + (r % 4 == 0 ? 1 : 0));
        }
    }

    void lead(int bar, int degree, bool busy)
    {
        static const int kRhythms[][8] = {
            {0, 4, 6, 8, 12, -1},
            {0, 3, 6, 10, 12, 14, -1},
            {0, 2, 4, 6, 8, 10, 12, 14},
            {0, 6, 8, 11, -1},
            {0, 8, -1},
        };
        // The busy lead picks among the first three rhythms and the calmer one among the last
        // three, so the even eight-note rhythm can occur in both. That rhythm has no -1 at its
        // end, hence the i < 8 bound in the loop.
        const int pick = busy ? rng_.below(3) : 2 + rng_.below(3);
        const int* rhythm = kRhythms[pick];
        const int base = bar * 16;
        for (int i = 0; i < 8 && rhythm[i] >= 0; ++i) {
            const int r = rhythm[i];
            const bool strong = r % 8 == 0;
            if (strong) {
                static const int kChordTones[] = {0, 2, 4, 7};
                // Rows 0 and 8 land on a chord tone (root, third, fifth or octave); other notes
                // step up to two scale degrees from the previous one.
                walk_ = degree + kChordTones[rng_.below(4)];
            } else {
                walk_ += rng_.below(5) - 2;
            }
            walk_ = std::clamp(walk_, -2, 12);
            const int note = std::clamp(style_.keyNote + degreeOffset(style_, walk_), 46, 83);
            // A note lasts until the next one in the rhythm, or until the bar's end at row 16.
            const int next = (i + 1 < 8 && rhythm[i + 1] >= 0) ? rhythm[i + 1] : 16;
            const int length = next - r;
            at(base + r, kLead) = {uint8_t(note), kLeadIns, uint8_t(0x10 + (strong ? 48 : 40)),
                                   uint8_t(length >= 4 ? kVibrato : 0), uint8_t(length >= 4 ? 0x43 : 0)};
            // In a note of 8 rows, rows 1 to 3 continue the vibrato, where parameter 0 reuses the
            // last setting, and rows 4 to 7 fade. Notes shorter than 4 rows leave their held rows
            // empty.
            for (int k = 1; k < length; ++k) {
                Cell& c = at(base + r + k, kLead);
                if (length >= 4 && k < 4)
                    c = {0, 0, 0, kVibrato, 0};
                else if (k >= 3)
                    c = {0, 0, 0, kVolumeSlide, 0x03};
            }
            // The random draw happens only if the length test passes, so reordering these
            // conditions would shift later draws and change the rest of the song. The key-off
            // replaces the note's last fade row.
            if (length >= 6 && rng_.below(3) == 0)
                at(base + r + length - 1, kLead) = {kKeyOff, 0, 0, 0, 0};
            if (busy && length == 2 && rng_.below(4) == 0)
                at(base + r + 1, kLead) = {0, 0, 0, kPortaUp, 0x08};
        }
    }

    const Style& style_;
    Rng& rng_;
    Pattern pattern_;
    // Scale degree of the latest lead note, counted from the tonic.
    int walk_ = 4;
};

}  // namespace

Song compose(const Style& style)
{
    Song song;
    song.name = style.songName;
    song.channels = kChannels;
    song.linear = style.linear;
    song.tempo = style.tempo;
    song.bpm = style.bpm;

    Rng rng(style.seed);
    // Returns the new pattern's index for the order list. The three verses share a progression yet
    // differ, because the generator has moved on between them.
    auto add = [&](Section section, const int (&progression)[4]) {
        song.patterns.push_back(PatternBuilder(style, rng).build(section, progression));
        return uint8_t(song.patterns.size() - 1);
    };
    const uint8_t intro = add(Section::Intro, style.progressionA);
    const uint8_t verse1 = add(Section::Verse, style.progressionA);
    const uint8_t verse2 = add(Section::Verse, style.progressionA);
    const uint8_t chorus1 = add(Section::Chorus, style.progressionB);
    const uint8_t chorus2 = add(Section::Chorus, style.progressionB);
    const uint8_t breakdown = add(Section::Breakdown, style.progressionA);
    const uint8_t verse3 = add(Section::Verse, style.progressionA);
    song.orders = {intro, verse1, verse2, chorus1, chorus2, breakdown, verse3, chorus1, chorus2,
                   verse2, verse3, chorus1, chorus2};
    // Looping restarts at order 1, so the intro is heard once.
    song.restart = 1;

    song.instruments.push_back(toneInstrument(style.leadName, style.lead, 48));
    song.instruments.push_back(toneInstrument(style.chordName, style.chords, 36));
    song.instruments.push_back(toneInstrument(style.bassName, style.bass, 64));
    song.instruments.push_back(kickInstrument(style.seed + 11));
    song.instruments.push_back(snareInstrument(style.seed + 23));
    song.instruments.push_back(hatInstrument(style.seed + 37));
    // 128 is the centre, so the lead sits slightly to the right and the chords to the left.
    song.instruments[0].panning = 150;
    song.instruments[1].panning = 100;
    return song;
}

}  // namespace quarnex::modgen

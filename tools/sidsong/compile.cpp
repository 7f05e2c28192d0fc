// Score to routine data: instrument columns, wave, arpeggio and filter tables, samples,
// patterns and order lists, with every check a musician needs a line number for.
#include "tools/sidsong/compile.h"
#include "tools/sidsong/tune_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace quarnex::sidsong {

// Turns a parsed score into the tables the music routine plays and the assembly source that holds
// them. Names are mapped to positions first, then the instrument, arpeggio and sample tables are
// built, and last the order lists are walked, compiling a pattern when a list first uses it. The
// later steps look up names and read finished instruments, so this order must stay. Problems are
// collected rather than ending the work at the first one, and source is written only when there
// are no errors. The length of each song is worked out along the way.
uint16_t noteFrequency(int note)
{
    // Notes count semitones from C0, so 57 is A4 at 440 Hz and 69, twelve higher, is 880 Hz.
    const double hertz = 440.0 * std::pow(2.0, (note - 57) / 12.0);
    // The SID adds this word to a 24-bit accumulator on each clock cycle, at 985248 Hz on a PAL
    // machine. 440 Hz gives 7492.5, rounded to 7493.
    const double word = std::round(hertz * 16777216.0 / 985248.0);
    // Note 94, A#7, gives 63504 and still fits 16 bits; note 95 would give 67280 and is held at
    // 65535.
    return uint16_t(std::min(word, 65535.0));
}

namespace {

// One track's order list in the routine's byte form, together with its length and loop point in
// rows. The bytes alone do not show these, and buildSong needs them to compare tracks and to time
// the song.
struct OrderList {
    std::vector<uint8_t> bytes;
    int rows = 0;
    // Stays 0 when the list has no loop word, matching a jump back to its first byte.
    int loopRow = 0;
    // (row, tempo change) in order, for the length of the song
    std::vector<TempoChange> tempos;
};

// Works on one score and is meant to run once, because the tables in data_ only grow. It keeps
// references to the score and the diagnostics, so both must outlive it.
class Compiler {
public:
    Compiler(const Score& score, issue::Diagnostics& diagnostics) : score_(score), diagnostics_(diagnostics) {}

    CompiledTune run()
    {
        checkHeader();
        indexNames();
        buildInstruments();
        buildArps();
        buildSamples();
        // Sized once, before any pattern is compiled, so that references handed out by pattern()
        // stay valid while further slots are filled.
        compiled_.resize(score_.patterns.size());
        forSamples_.resize(score_.patterns.size());
        CompiledTune tune;
        if (score_.songs.empty())
            error(1, "the score has no song");
        for (const Song& song : score_.songs)
            if (song.orderLine[3] != 0)
                data_.tracks = 4;
        // This is also what compiles the patterns, so it must come before they are copied into the
        // tables below.
        for (size_t s = 0; s < score_.songs.size(); ++s)
            tune.songs.push_back(buildSong(score_.songs[s]));
        if (score_.songs.size() > 255)
            error(score_.songs[255].line, "a tune holds at most 255 songs");
        // The songs are returned even now, but the assembly text stays empty.
        if (diagnostics_.hasErrors())
            return tune;
        // A pattern that no song uses keeps an empty slot. Leaving it out would shift the numbers
        // of later patterns, which the order lists already contain.
        for (std::optional<CompiledPattern>& pattern : compiled_)
            data_.patterns.push_back(pattern ? std::optional(pattern->bytes) : std::nullopt);
        tune.assembly = writeAssembly(score_, data_);
        return tune;
    }

private:
    void error(int line, std::string message) { diagnostics_.error(score_.file, line, 0, std::move(message)); }

    // ---- header --------------------------------------------------------------------------
    void checkHeader()
    {
        const struct {
            const char* name;
            const std::string& value;
            int line;
        } fields[] = {{"title", score_.title, score_.titleLine},
                      {"author", score_.author, score_.authorLine},
                      {"released", score_.released, score_.releasedLine}};
        for (const auto& field : fields) {
            if (field.line == 0 || field.value.empty()) {
                error(1, std::string("the score needs a '") + field.name + " TEXT' line");
                continue;
            }
            // The PSID header has 32 bytes for each of these texts.
            if (field.value.size() > 32)
                error(field.line, std::string(field.name) + " is longer than 32 characters");
            // Where char is signed, a byte above $7F is negative and is caught by the first
            // comparison, otherwise by the second. One report per field is enough, hence the
            // break.
            for (char c : field.value)
                if (c < 0x20 || c > 0x7E || c == '"') {
                    error(field.line, std::string(field.name) + " may hold printable ASCII without '\"' only");
                    break;
                }
        }
        if (score_.load < 0)
            error(1, "the score needs a 'load $XXXX' line");
        else if (score_.load < 0x0400 || (score_.load >= 0xD000 && score_.load < 0xE000) || score_.load > 0xF800)
            error(score_.loadLine, "load the tune at $0400..$CFFF or $E000..$F800 (not under the I/O area)");
    }

    // ---- names -----------------------------------------------------------------------------
    template <typename Item>
    void indexOf(const std::vector<Item>& items, std::map<std::string, int>& index, const char* what)
    {
        // The stored number is the item's position, which the compiled tables use too. With a
        // duplicate name the first definition stays in the index.
        for (size_t i = 0; i < items.size(); ++i)
            if (!index.emplace(items[i].name, int(i)).second)
                error(items[i].line, std::string(what) + " '" + items[i].name + "' is defined twice");
    }

    void indexNames()
    {
        indexOf(score_.instruments, names_.instruments, "instrument");
        indexOf(score_.arps, names_.arps, "arpeggio");
        indexOf(score_.filters, names_.filters, "filter program");
        indexOf(score_.samples, names_.samples, "sample");
        indexOf(score_.patterns, names_.patterns, "pattern");
        // Entry 64 is the 65th instrument, the first one too many; the limits below point at their
        // lines in the same way.
        if (score_.instruments.size() > 64)
            error(score_.instruments[64].line, "a tune holds at most 64 instruments");
        if (score_.patterns.size() > 127)
            error(score_.patterns[127].line, "a tune holds at most 127 patterns");
        if (score_.filters.size() > 254)
            error(score_.filters[254].line, "a tune holds at most 254 filter programs");
    }


    // ---- instruments -------------------------------------------------------------------------
    void buildInstruments()
    {
        for (const Instrument& in : score_.instruments) {
            InstrumentColumns c;
            // Two 4-bit values share a byte as in the SID's envelope registers: attack 2 with
            // decay 9 gives $29.
            c.ad = uint8_t(in.attack << 4 | in.decay);
            c.sr = uint8_t(in.sustain << 4 | in.release);
            if (!in.sample.empty()) {
                const auto sample = ScoreIndex::find(names_.samples, in.sample);
                if (!sample)
                    error(in.line, "no sample named '" + in.sample + "'");
                c.wave = uint8_t(sample.value_or(0));
                // For a sample instrument the wave column holds a sample number instead of a wave
                // table position, and this flag tells them apart. The remaining columns keep their
                // defaults.
                c.flags = kFlagSample;
                data_.instruments.push_back(c);
                continue;
            }
            if (in.wave.empty()) {
                error(in.line, "instrument '" + in.name + "' needs a wave line");
            } else {
                // All instruments share one wave table, so a program is found by the position of
                // its first step.
                const int start = int(data_.waveControl.size());
                if (in.waveLoop >= int(in.wave.size()))
                    error(in.line, "instrument '" + in.name + "' loops to a wave step it does not have");
                for (const WaveStep& step : in.wave) {
                    data_.waveControl.push_back(step.control);
                    // Bit 7 marks an absolute pitch. A relative one is kept in seven bits as two's
                    // complement: +12 becomes $0C and -1 becomes $7F.
                    data_.waveNote.push_back(uint8_t(step.absolute ? 0x80 | step.pitch : step.pitch & 0x7F));
                }
                // The jump goes to a position in the shared table. Three steps at 10..12 with loop
                // step 1 jump to 11; without a loop the target is 12, so the last step is held.
                const int target = in.waveLoop >= 0 ? start + in.waveLoop : int(data_.waveControl.size()) - 1;
                data_.waveControl.push_back(0xFF);
                data_.waveNote.push_back(uint8_t(target));
                c.wave = uint8_t(start);
                // The end entry of each program counts too, so an instrument with three steps
                // takes four places.
                if (data_.waveControl.size() > 255)
                    error(in.line, "the wave programs of all instruments together exceed 255 steps");
            }
            c.pwLo = uint8_t(in.pulseWidth & 0xFF);
            // A SID pulse width has 12 bits and a high byte of at most $0F, so $FF can stand for
            // keeping the current width.
            c.pwHi = in.pulseKeep ? 0xFF : uint8_t(in.pulseWidth >> 8);
            if (in.pulseStep < -127 || in.pulseStep > 127)
                error(in.line, "the pulse sweep step must be -127..127");
            else if (in.pulseStep != 0 &&
                     (in.pulseMax > 0xFFF || in.pulseMin < std::abs(in.pulseStep) || in.pulseMin >= in.pulseMax))
                error(in.line, "the pulse sweep needs |step| <= min < max <= FFF");
            else if (in.pulseStep != 0 && !in.pulseKeep && (in.pulseWidth < in.pulseMin || in.pulseWidth > in.pulseMax))
                error(in.line, "the pulse width must lie between the sweep's limits");
            // The step is stored as a signed byte: -4 becomes $FC.
            c.pwStep = uint8_t(in.pulseStep & 0xFF);
            c.pwMin = uint16_t(in.pulseMin);
            c.pwMax = uint16_t(in.pulseMax);
            if (in.vibratoSpeed < 0 || in.vibratoSpeed > 64 || in.vibratoDelay < 0 || in.vibratoDelay > 254 ||
                in.vibratoDepth < 0 || in.vibratoDepth > 7)
                error(in.line, "vibrato takes a delay 0..254, a speed 0..64 and a depth 0..7");
            c.vibSpeed = uint8_t(2 * in.vibratoSpeed);
            // Stored one higher than written, so delays 0..254 become 1..255 and still fit a byte.
            c.vibDelay = uint8_t(in.vibratoDelay + 1);
            c.vibDepth = uint8_t(in.vibratoDepth);
            if (!in.arp.empty()) {
                const auto arp = ScoreIndex::find(names_.arps, in.arp);
                if (!arp)
                    error(in.line, "no arpeggio named '" + in.arp + "'");
                // The column holds the position plus one, leaving 0 for no arpeggio: the first
                // arpeggio is 1. An unknown name also gives 0, after its error. Filters below work
                // the same way.
                c.arp = uint8_t(arp.value_or(-1) + 1);
            }
            if (!in.filter.empty()) {
                const auto filter = ScoreIndex::find(names_.filters, in.filter);
                if (!filter)
                    error(in.line, "no filter program named '" + in.filter + "'");
                c.filter = uint8_t(filter.value_or(-1) + 1);
            }
            // Naming a filter program sends the voice through the filter even when the instrument
            // does not ask for routing itself.
            c.flags = uint8_t((in.route || !in.filter.empty() ? kFlagFilter : 0) |
                              (in.restart == Restart::Hard ? kFlagHardRestart : 0) |
                              (in.restart == Restart::Soft ? kFlagSoftRestart : 0) |
                              (in.pulseOnce ? kFlagPulseOnce : 0));
            data_.instruments.push_back(c);
        }
    }

    // ---- arpeggios and samples ---------------------------------------------------------------
    void buildArps()
    {
        for (const Arp& arp : score_.arps) {
            // Positions are absolute in the shared table. If the first arpeggio is 0, 4, 7 with
            // loop 0, it is stored as 00 04 07 80 00 and the next one starts at 5.
            const int start = int(data_.arpData.size());
            data_.arpStart.push_back(uint8_t(start));
            // A speed above 255 is quietly held at 255 to fit the byte.
            data_.arpSpeed.push_back(uint8_t(std::min(arp.speed, 255)));
            for (int offset : arp.offsets)
                data_.arpData.push_back(uint8_t(offset & 0xFF));
            // $80 ends the offsets and the byte after it is the position to go on from. As a
            // signed offset it would be -128.
            data_.arpData.push_back(0x80);
            data_.arpData.push_back(uint8_t(start + arp.loop));
            // The two closing bytes of each arpeggio count towards this limit.
            if (data_.arpData.size() > 128)
                error(arp.line, "the arpeggios together exceed 128 bytes");
        }
    }

    void buildSamples()
    {
        // Samples keep the order of the score, because instruments refer to them by position.
        for (const Sample& sample : score_.samples)
            data_.samples.push_back(renderSample(sample));
    }

    // The lowest and highest semitone an instrument and arpeggio add to a note.
    std::pair<int, int> pitchSpread(int instrument, int arp) const
    {
        int low = 0, high = 0;
        const Instrument& in = score_.instruments[size_t(instrument)];
        if (!in.sample.empty())
            return {0, 0};
        bool anyRelative = false;
        for (const WaveStep& step : in.wave)
            if (!step.absolute) {
                // The first relative step replaces the starting 0 instead of being compared with
                // it. A program with only +12 steps therefore spreads from 12 to 12, not from 0 to
                // 12.
                low = anyRelative ? std::min(low, step.pitch) : step.pitch;
                high = anyRelative ? std::max(high, step.pitch) : step.pitch;
                anyRelative = true;
            }
        // A negative number means the note brings no arpeggio of its own, so the instrument's is
        // used. Taking 1 off undoes the shift in that column, and an instrument without one ends
        // up at -1 again.
        if (arp < 0)
            arp = data_.instruments[size_t(instrument)].arp - 1;
        if (arp >= 0) {
            const auto& offsets = score_.arps[size_t(arp)].offsets;
            // The offsets must not be empty here. Wave steps 0 and 12 with offsets 0, 4, 7 give a
            // spread from 0 to 19.
            low += *std::min_element(offsets.begin(), offsets.end());
            high += *std::max_element(offsets.begin(), offsets.end());
        }
        return {low, high};
    }

    // ---- patterns --------------------------------------------------------------------------------
    const CompiledPattern& pattern(int index, bool forSamples, int usedOnLine)
    {
        const Pattern& source = score_.patterns[size_t(index)];
        std::optional<CompiledPattern>& compiled = compiled_[size_t(index)];
        if (!compiled) {
            // Compiled on first use only, so mistakes inside a pattern are not reported again for
            // each list that plays it.
            compiled = compilePattern(score_, names_, source, forSamples, diagnostics_);
            // The first user settles whether the pattern is in voice or samples form; a later use
            // in the other form is an error, because only one form is stored.
            forSamples_[size_t(index)] = forSamples;
        } else if (forSamples_[size_t(index)] != forSamples) {
            error(usedOnLine, "pattern '" + source.name + "' is used both by a voice and by the samples track");
        }
        return *compiled;
    }

    // ---- songs -------------------------------------------------------------------------------------
    OrderList orderList(const Song& song, int track)
    {
        OrderList list;
        static const char* kNames[kTracks] = {"v1", "v2", "v3", "samples"};
        const std::vector<Token>& tokens = song.orders[size_t(track)];
        // The three voices must have a list, while the samples track may be left out.
        if (tokens.empty()) {
            if (track < 3)
                error(song.line, std::string("the song needs an order list '") + kNames[track] + "'");
            return list;
        }
        int transpose = 0;
        int emittedTranspose = 0;
        int loopIndex = 0;
        bool loopSeen = false;
        for (const Token& token : tokens) {
            if (token.text == "loop") {
                if (loopSeen)
                    error(token.line, "an order list has one loop point");
                loopSeen = true;
                loopIndex = int(list.bytes.size());
                list.loopRow = list.rows;
                // The transposition is written here even if it has not changed. The jump at the
                // end arrives with whatever was last in force, and this byte, the jump's target,
                // restores the right one.
                list.bytes.push_back(uint8_t(0xA0 + transpose));
                emittedTranspose = transpose;
                continue;
            }
            const char first = token.text[0];
            if (first == '+' || first == '-') {
                int value = 0;
                const char* begin = token.text.data() + 1;
                const auto [end, problem] = std::from_chars(begin, token.text.data() + token.text.size(), value);
                if (problem != std::errc() || end != token.text.data() + token.text.size() || value > 31 ||
                    (first == '-' && value > 32)) {
                    error(token.line, "'" + token.text + "': a transposition is -32..+31 semitones");
                    continue;
                }
                // Only remembered for now; a byte is written when a pattern follows and the value
                // differs from the last one written.
                transpose = first == '-' ? -value : value;
                continue;
            }
            std::string name = token.text;
            int times = 1;
            // In intro*4 the name is intro and the count is 4; without a star the pattern plays
            // once.
            const size_t star = name.find('*');
            if (star != std::string::npos) {
                const std::string count = name.substr(star + 1);
                const auto [end, problem] = std::from_chars(count.data(), count.data() + count.size(), times);
                if (problem != std::errc() || end != count.data() + count.size() || times < 1 || times > 32) {
                    error(token.line, "'" + token.text + "': a pattern repeats 1..32 times");
                    continue;
                }
                name = name.substr(0, star);
            }
            const auto index = ScoreIndex::find(names_.patterns, name);
            if (!index) {
                error(token.line, "no pattern named '" + name + "'");
                continue;
            }
            const CompiledPattern& compiled = pattern(*index, track == 3, token.line);
            if (transpose != emittedTranspose) {
                list.bytes.push_back(uint8_t(0xA0 + transpose));
                emittedTranspose = transpose;
            }
            // The repeat byte comes before the pattern number and holds the extra plays: 4 times
            // gives $C3, 32 times gives $DF.
            if (times > 1)
                list.bytes.push_back(uint8_t(0xC0 + times - 1));
            list.bytes.push_back(uint8_t(*index));
            for (const NoteUse& use : compiled.notes) {
                const auto [low, high] = pitchSpread(use.instrument, use.arp);
                if (!reported_.insert({token.line, token.text + std::to_string(transpose)}).second)
                    break;
                if (use.note + transpose + low < 0 || use.note + transpose + high > kLastNote) {
                    error(token.line, "pattern '" + name + "' transposed by " + std::to_string(transpose) +
                                          " plays outside C0..A#7 (its note on line " + std::to_string(use.line) + ")");
                    break;
                }
            }
            // Each repeat gets its own copy of the tempo changes, moved to its place in the song.
            // A 32-row pattern starting at row 64 with a change on its row 4, played twice, gives
            // rows 68 and 100.
            for (int t = 0; t < times; ++t) {
                for (const TempoChange& change : compiled.tempos)
                    list.tempos.push_back({list.rows + change.row, change.speedA, change.speedB});
                list.rows += compiled.rows;
            }
        }
        // The list ends with a jump and its target, so it goes round for ever. Both bytes count
        // towards the limit of 256, which also keeps the target within one byte.
        list.bytes.insert(list.bytes.end(), {kOrderJump, uint8_t(loopIndex)});
        if (list.bytes.size() > 256)
            error(song.orderLine[size_t(track)], std::string("order list ") + kNames[track] + " is longer than 256 bytes");
        return list;
    }

    CompiledSong buildSong(const Song& song)
    {
        if (song.speedA < kMinSpeed || song.speedB < kMinSpeed || song.speedA > 255 || song.speedB > 255)
            error(song.line, "tempo takes frames per row, 3..255");
        SongData data;
        data.speedA = song.speedA;
        data.speedB = song.speedB;
        data.volume = song.volume;
        std::vector<TempoChange> tempos;
        static const char* kNames[kTracks] = {"v1", "v2", "v3", "samples"};
        // -1 means that no track has been measured yet.
        int rows = -1, loopRow = -1;
        for (int t = 0; t < kTracks; ++t) {
            OrderList list = orderList(song, t);
            if (song.orders[size_t(t)].empty())
                continue;
            // The first track with a list sets the length and loop row for the others. Tracks that
            // differed would drift apart once one of them jumped back.
            if (rows < 0) {
                rows = list.rows;
                loopRow = list.loopRow;
            } else if (list.rows != rows || list.loopRow != loopRow) {
                error(song.orderLine[size_t(t)],
                      std::string("order list ") + kNames[t] + " lasts " + std::to_string(list.rows) +
                          " rows and loops at row " + std::to_string(list.loopRow) + ", but v1 lasts " +
                          std::to_string(rows) + " and loops at row " + std::to_string(loopRow));
            }
            data.orders[size_t(t)] = list.bytes;
            data.hasTrack[size_t(t)] = true;
            tempos.insert(tempos.end(), list.tempos.begin(), list.tempos.end());
        }
        data_.songs.push_back(data);
        // The first row's speed is chosen before its events; a tempo command takes effect
        // from the next row. Tracks run from the last to v1, so v1 has the last word.
        std::stable_sort(tempos.begin(), tempos.end(), [](const TempoChange& x, const TempoChange& y) { return x.row < y.row; });
        CompiledSong result;
        // A song without any order list would leave -1 here, so it counts as 0 rows.
        result.rows = std::max(rows, 0);
        int speeds[2] = {song.speedA, song.speedB};
        size_t next = 0;
        for (int row = 0; row < result.rows; ++row) {
            // Even rows take the first speed and odd rows the second. The row is counted before
            // its own changes apply: four rows at 6/6 with a change to 3/3 on row 0 last 6 + 3 + 3
            // + 3 = 15 frames.
            result.frames += speeds[row & 1];
            while (next < tempos.size() && tempos[next].row == row) {
                speeds[0] = tempos[next].speedA;
                speeds[1] = tempos[next].speedB;
                ++next;
            }
        }
        return result;
    }

    const Score& score_;
    issue::Diagnostics& diagnostics_;
    // Filled by indexNames before anything looks a name up.
    ScoreIndex names_;
    TuneData data_;
    // One slot for each pattern of the score, under the same number as in forSamples_; empty until
    // an order list uses the pattern.
    std::vector<std::optional<CompiledPattern>> compiled_;
    std::vector<bool> forSamples_;
    std::set<std::pair<int, std::string>> reported_;   // (line, pattern and transposition) checked
};

}  // namespace

// Each call works with a new compiler, so nothing carries over between scores. Errors already in
// the diagnostics also hold back the assembly, so callers must check the diagnostics before using
// the result.
CompiledTune compileScore(const Score& score, issue::Diagnostics& diagnostics)
{
    return Compiler(score, diagnostics).run();
}

}  // namespace quarnex::sidsong

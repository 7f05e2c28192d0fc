// Reads the score text: top-level lines start a block or set a header field, indented lines
// belong to the block above them, and '#' starts a comment.
#include "tools/sidsong/score.h"

#include "platform/text.h"

#include <cctype>
#include <charconv>

namespace quarnex::sidsong {

// Returns 12 * octave + semitone counted from C, so "C4" is 48 and "C#4" is 49, or -1 for anything
// else. Callers use -1 as the test for "not a note", so a failure must stay negative. The octave
// is one digit and must end the text.
int parseNote(const std::string& text)
{
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G')
        return -1;
    int note = kSemitone[text[0] - 'A'];
    size_t at = 1;
    if (text[at] == '#') {
        ++note;
        ++at;
    } else if (text[at] == 'b') {
        --note;
        ++at;
    }
    // The length test comes first, so text[at] is read only when exactly one character is left.
    // That also turns away "C#", which has no octave digit.
    if (at + 1 != text.size() || text[at] < '0' || text[at] > '7')
        return -1;
    note += 12 * (text[at] - '0');
    // An accidental can carry a note out of its octave: "B#6" is 84, the same as "C7", while "Cb0"
    // comes to -1 and is refused. The highest note accepted is "A#7", 10 + 84 = 94.
    return note >= 0 && note <= 94 ? note : -1;
}

namespace {

// Accepts a decimal number that fills the whole text. A false return may still have changed value:
// "12x" stores 12 before the leftover 'x' makes it fail, so callers must not rely on the old value
// after a failure.
bool parseInt(const std::string& text, int& value)
{
    const char* begin = text.data();
    // std::from_chars accepts a leading '-' but not a '+', so the plus of an offset such as "+12"
    // is stepped over by hand.
    if (!text.empty() && text[0] == '+')
        ++begin;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end && begin != end;
}

// The '$' is optional, so "$1000" and "1000" both give 4096. std::from_chars would accept a minus
// sign here too, hence the final test that value is not negative.
bool parseHex(const std::string& text, int& value)
{
    const size_t skip = !text.empty() && text[0] == '$' ? 1 : 0;
    const char* begin = text.data() + skip;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value, 16);
    return error == std::errc() && stop == end && begin != end && value >= 0;
}

// Note names are refused because a word standing alone in a pattern is tried as a note before it
// is looked up as an instrument; an instrument called "A4" could not be reached that way.
bool isName(const std::string& text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    // The cast to unsigned char is needed because the cctype functions are undefined for negative
    // values, which a plain char holding a non-ASCII byte can have.
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return parseNote(text) < 0;
}

// Builds one Score line by line. run() splits a line into words and hands it to topLine or
// blockLine; topLine opens a block, and blockLine adds to the newest entry of that block's list.
// Errors go to diagnostics and reading continues with the next line, so one pass can report many
// problems.
class Parser {
public:
    Parser(const std::string& file, issue::Diagnostics& diagnostics) : diagnostics_(diagnostics)
    {
        // Set before any line is read, because error() takes the file name from score_.
        score_.file = file;
    }

    // Can be used once per Parser: the finished score is moved out at the end.
    Score run(std::string_view text)
    {
        LineCursor lines(text);
        std::string_view raw;
        while (lines.next(raw)) {
            line_ = lines.number();
            // '#' opens a comment at the start of a word; inside one it is a sharp (C#4).
            size_t hash = raw.find('#');
            // In "C#4 # lead" the first '#' follows 'C' and is passed over, while the second
            // follows a blank and cuts the line there. With no comment, hash ends as npos and
            // substr keeps the whole line. Testing hash > 0 first keeps raw[hash - 1] in bounds.
            while (hash != std::string_view::npos && hash > 0 && raw[hash - 1] != ' ' && raw[hash - 1] != '\t')
                hash = raw.find('#', hash + 1);
            const std::string_view content = raw.substr(0, hash);
            std::vector<std::string> words;
            for (std::string_view word : splitWords(content))
                words.emplace_back(word);
            if (words.empty())
                continue;
            // Having at least one word means content is not empty, so content[0] exists. This test
            // must stay below the check for empty words.
            const bool indented = content[0] == ' ' || content[0] == '\t';
            if (indented)
                blockLine(words);
            else
                topLine(words, content);
        }
        return std::move(score_);
    }

private:
    enum class Block { None, Instrument, Pattern, Song };

    // Reports against line_, which run() sets before it hands a line on, so the handlers need not
    // pass a line number around.
    void error(std::string message) { diagnostics_.error(score_.file, line_, 0, std::move(message)); }

    // What follows the keyword that starts content, without the blanks around it.
    static std::string restOf(std::string_view content, const std::string& keyword)
    {
        // Works on the raw line, not on the words, so blanks inside a title survive. The keyword
        // is the first word of an unindented line, so find() meets it at the start even if the
        // title repeats it. The comment has been cut already: "title Part #2" yields "Part".
        return std::string(trim(content.substr(content.find(keyword) + keyword.size())));
    }

    bool wantName(const std::vector<std::string>& words, const char* what)
    {
        if (words.size() < 2 || !isName(words[1])) {
            error(std::string(what) + " needs a name (letters, digits, '_'; not a note name)");
            return false;
        }
        return true;
    }

    // Handles an unindented line. Block keywords append an entry first and set block_ afterwards;
    // blockLine depends on that order when it calls back() on the list.
    void topLine(const std::vector<std::string>& words, std::string_view content)
    {
        // Closes the block above, whatever the keyword turns out to be. An indented line after a
        // "title" or "arp" line, or after a block whose name was refused, is therefore an error
        // and does not leak into an earlier block.
        block_ = Block::None;
        const std::string& keyword = words[0];
        if (keyword == "title" || keyword == "author" || keyword == "released") {
            // This choice and the one for fieldLine must pick the same header field. A repeated
            // keyword replaces the earlier text and its line.
            std::string& field = keyword == "title" ? score_.title
                                 : keyword == "author" ? score_.author : score_.released;
            int& fieldLine = keyword == "title" ? score_.titleLine
                             : keyword == "author" ? score_.authorLine : score_.releasedLine;
            field = restOf(content, keyword);
            fieldLine = line_;
        } else if (keyword == "load") {
            int address = 0;
            if (words.size() != 2 || !parseHex(words[1], address) || address > 0xFFFF)
                error("load takes an address such as $1000");
            score_.load = address;
            score_.loadLine = line_;
        } else if (keyword == "instrument") {
            if (!wantName(words, "an instrument"))
                return;
            Instrument instrument;
            instrument.name = words[1];
            instrument.line = line_;
            score_.instruments.push_back(instrument);
            block_ = Block::Instrument;
            // Reported after the block is open, so the indented lines below are still read and
            // checked as this instrument's settings.
            if (words.size() > 2)
                error("an instrument's settings go on the indented lines below it");
        } else if (keyword == "pattern") {
            if (!wantName(words, "a pattern"))
                return;
            score_.patterns.push_back({words[1], line_, {}});
            block_ = Block::Pattern;
            if (words.size() > 2)
                error("a pattern's notes go on the indented lines below it");
        } else if (keyword == "song") {
            Song song;
            song.line = line_;
            score_.songs.push_back(song);
            block_ = Block::Song;
        } else if (keyword == "arp") {
            arpLine(words);
        } else if (keyword == "filter") {
            filterLine(words);
        } else if (keyword == "sample") {
            sampleLine(words);
        } else {
            error("unknown keyword '" + keyword + "'");
        }
    }

    void blockLine(const std::vector<std::string>& words)
    {
        // Each back() is valid because topLine selects a block only after adding an entry to its
        // list. Pattern words are stored as plain text with their line; PatternWriter gives them
        // their meaning later, when names can be looked up.
        switch (block_) {
        case Block::None: error("an indented line belongs under an instrument, pattern or song"); break;
        case Block::Instrument: instrumentLine(score_.instruments.back(), words); break;
        case Block::Pattern:
            for (const std::string& word : words)
                score_.patterns.back().tokens.push_back({word, line_});
            break;
        case Block::Song: songLine(score_.songs.back(), words); break;
        }
    }

    // Reads WAVE[:PITCH][*FRAMES], taking the parts off from the right. "pulse:+12*3" first gives
    // frames = 3, then wave "pulse" and pitch "+12", which ends as control 0x41, pitch 12, not
    // absolute. On false, step may be half filled and must be dropped.
    bool parseWaveStep(const std::string& text, WaveStep& step, int& frames)
    {
        std::string body = text;
        frames = 1;
        const size_t star = body.find('*');
        if (star != std::string::npos) {
            if (!parseInt(body.substr(star + 1), frames) || frames < 1 || frames > 64)
                return false;
            body = body.substr(0, star);
        }
        std::string wave = body;
        std::string pitch;
        const size_t colon = body.find(':');
        if (colon != std::string::npos) {
            wave = body.substr(0, colon);
            pitch = body.substr(colon + 1);
        }
        static const struct {
            const char* name;
            uint8_t control;
        } kWaves[] = {{"tri", 0x11}, {"saw", 0x21}, {"pulse", 0x41}, {"noise", 0x81}};
        bool known = false;
        for (const auto& w : kWaves)
            if (wave == w.name) {
                step.control = w.control;
                known = true;
            }
        int control = 0;
        if (!known) {
            // Demanding '$' and two characters keeps the value within a byte, so the cast below
            // loses nothing. $FF is turned away separately.
            if (wave.size() != 3 || wave[0] != '$' || !parseHex(wave, control))
                return false;
            step.control = uint8_t(control);
            if (step.control == 0xFF)
                return false;
        }
        step.pitch = 0;
        step.absolute = false;
        // An empty pitch means no offset, so "tri:" counts the same as "tri".
        if (pitch.empty())
            return true;
        // The sign decides the kind of pitch: "+7" is an offset of 7 semitones, while "G4" is the
        // fixed note 55. An unsigned number such as "7" goes to parseNote and is refused.
        if (pitch[0] == '+' || pitch[0] == '-')
            return parseInt(pitch, step.pitch) && step.pitch >= -48 && step.pitch <= 48;
        step.pitch = parseNote(pitch);
        step.absolute = true;
        return step.pitch >= 0;
    }

    // Applies one settings line to the instrument. Values are written straight into it while they
    // are being checked, so a line that ends in an error can leave some of its settings changed.
    void instrumentLine(Instrument& instrument, const std::vector<std::string>& words)
    {
        const std::string& key = words[0];
        const size_t count = words.size();
        // The one-character limit keeps the result within 0..15 and rules out a '$' or a sign.
        auto hexDigit = [](const std::string& text, int& value) {
            return text.size() == 1 && parseHex(text, value);
        };
        if (key == "adsr") {
            if (count != 5 || !hexDigit(words[1], instrument.attack) || !hexDigit(words[2], instrument.decay) ||
                !hexDigit(words[3], instrument.sustain) || !hexDigit(words[4], instrument.release))
                error("adsr takes four hex digits: attack decay sustain release");
        } else if (key == "wave") {
            for (size_t i = 1; i < count; ++i) {
                if (words[i] == "loop") {
                    int step = 0;
                    if (i + 2 != count || !parseInt(words[i + 1], step) || step < 1)
                        error("'loop N' ends a wave line: N is the step (from 1) to go back to");
                    else
                        instrument.waveLoop = step - 1;
                    break;
                }
                WaveStep step;
                int frames = 1;
                if (!parseWaveStep(words[i], step, frames)) {
                    error("'" + words[i] + "' is not a wave step (tri, saw, pulse, noise or $XX; then "
                          ":+N, :-N or :NOTE; then *FRAMES)");
                    // Only the bad step is dropped; the rest of the line is still checked, so
                    // several bad steps are reported together.
                    continue;
                }
                // A step that lasts several frames is stored as that many equal entries: "noise*2
                // tri" adds three. Entries are appended, so a second wave line continues the
                // first.
                for (int f = 0; f < frames; ++f)
                    instrument.wave.push_back(step);
            }
        } else if (key == "pulse") {
            size_t i = 1;
            if (i < count && words[i] == "keep") {
                instrument.pulseKeep = true;
                ++i;
            } else if (i >= count || !parseHex(words[i], instrument.pulseWidth) || instrument.pulseWidth > 0xFFF) {
                error("pulse takes a width 000..FFF (hex) or 'keep'");
                return;
            } else {
                ++i;
            }
            // Options may come in either order. For "pulse 800 sweep 16 400 C00 once", i is 2 at
            // "sweep", jumps to 6 past its three values, and "once" ends the loop at 7. The step
            // is decimal, the limits hexadecimal.
            while (i < count) {
                if (words[i] == "once") {
                    instrument.pulseOnce = true;
                    ++i;
                } else if (words[i] == "sweep" && i + 3 < count && parseInt(words[i + 1], instrument.pulseStep) &&
                           parseHex(words[i + 2], instrument.pulseMin) && parseHex(words[i + 3], instrument.pulseMax)) {
                    i += 4;
                } else {
                    error("after the width: 'sweep STEP MIN MAX' (step per frame, limits in hex) and 'once'");
                    return;
                }
            }
        } else if (key == "vibrato") {
            if (count != 4 || !parseInt(words[1], instrument.vibratoDelay) ||
                !parseInt(words[2], instrument.vibratoSpeed) || !parseInt(words[3], instrument.vibratoDepth))
                error("vibrato takes DELAY SPEED DEPTH (frames, frames per swing, 0..7)");
        } else if (key == "arp" || key == "filter" || key == "sample") {
            // Only the form of the name is checked, with no search for a definition, so the
            // arpeggio, filter or sample may be defined further down the score.
            if (count != 2 || !isName(words[1])) {
                error(key + " takes a name");
                return;
            }
            (key == "arp" ? instrument.arp : key == "filter" ? instrument.filter : instrument.sample) = words[1];
        } else if (key == "route" && count == 1) {
            instrument.route = true;
        } else if (key == "restart") {
            if (count == 2 && words[1] == "hard")
                instrument.restart = Restart::Hard;
            else if (count == 2 && words[1] == "soft")
                instrument.restart = Restart::Soft;
            else if (count == 2 && words[1] == "none")
                instrument.restart = Restart::None;
            else
                error("restart takes hard, soft or none");
        } else if (key == "note") {
            // The assignment inside the condition is deliberate: a bad name leaves -1 in note, the
            // value PatternWriter takes to mean that the instrument has no note of its own.
            if (count != 2 || (instrument.note = parseNote(words[1])) < 0)
                error("note takes a note name from C0 to A#7");
        } else {
            error("unknown instrument setting '" + key + "'");
        }
    }

    void arpLine(const std::vector<std::string>& words)
    {
        if (!wantName(words, "an arpeggio"))
            return;
        Arp arp;
        arp.name = words[1];
        arp.line = line_;
        for (size_t i = 2; i < words.size(); ++i) {
            int value = 0;
            // The keywords are tried before the plain offsets. "speed" or "loop" with a bad value
            // matches no branch and ends in the error below.
            if (words[i] == "speed" && i + 1 < words.size() && parseInt(words[i + 1], arp.speed) && arp.speed >= 1) {
                ++i;
            } else if (words[i] == "loop" && i + 1 < words.size() && parseInt(words[i + 1], value) && value >= 1) {
                // The score counts steps from 1, the stored loop from 0: "arp maj 0 4 7 loop 2"
                // stores loop = 1, the offset 4.
                arp.loop = value - 1;
                ++i;
            } else if (parseInt(words[i], value) && value >= -48 && value <= 48) {
                arp.offsets.push_back(value);
            } else {
                error("an arpeggio is a list of semitone offsets (-48..48) with 'speed N' and 'loop STEP'");
                return;
            }
        }
        // Checked only after the whole line has been read, since "loop" may stand before the
        // offsets it refers to. An arpeggio failing here is still added to the list, whereas a bad
        // word above returns before that.
        if (arp.offsets.empty())
            error("the arpeggio has no offsets");
        else if (arp.loop >= int(arp.offsets.size()))
            error("the arpeggio loops to a step it does not have");
        score_.arps.push_back(arp);
    }

    void filterLine(const std::vector<std::string>& words)
    {
        if (!wantName(words, "a filter program"))
            return;
        FilterProgram filter;
        filter.name = words[1];
        filter.line = line_;
        // Starts from no mode, so the check after the loop can tell that none was named. The modes
        // are separate bits and add up: lowpass with highpass gives 0x50.
        filter.mode = 0;
        for (size_t i = 2; i < words.size(); ++i) {
            const std::string& word = words[i];
            const bool hasValue = i + 1 < words.size();
            if (word == "lowpass") {
                filter.mode |= 0x10;
            } else if (word == "bandpass") {
                filter.mode |= 0x20;
            } else if (word == "highpass") {
                filter.mode |= 0x40;
            } else if (word == "bounce") {
                filter.bounce = true;
            } else if (word == "res" && hasValue && parseHex(words[i + 1], filter.resonance) && filter.resonance < 16) {
                ++i;
            } else if ((word == "cut" || word == "min" || word == "max") && hasValue) {
                int& value = word == "cut" ? filter.cutoff : word == "min" ? filter.min : filter.max;
                // The increment consumes the value even when it is bad, so the loop goes on with
                // the next setting and does not report the value as an unknown word.
                if (!parseHex(words[++i], value) || value > 0xFF)
                    error("'" + word + "' takes a cutoff 00..FF (hex)");
            } else if (word == "step" && hasValue && parseInt(words[i + 1], filter.step) && filter.step >= -127 &&
                       filter.step <= 127) {
                ++i;
            } else {
                error("a filter program takes lowpass, bandpass, highpass, 'res N', 'cut XX', 'step N', "
                      "'min XX', 'max XX' and bounce; '" + word + "' is none of them");
                return;
            }
        }
        if (filter.mode == 0)
            error("the filter program needs lowpass, bandpass or highpass");
        // Settings not given on the line take part with the defaults of FilterProgram, so giving
        // "cut" alone can still break the range.
        if (filter.min > filter.max || filter.cutoff < filter.min || filter.cutoff > filter.max)
            error("the filter program needs min <= cut <= max");
        score_.filters.push_back(filter);
    }

    void sampleLine(const std::vector<std::string>& words)
    {
        if (!wantName(words, "a sample"))
            return;
        Sample sample;
        sample.name = words[1];
        sample.line = line_;
        // Settings come in pairs from the third word on. An unpaired last word stops the loop
        // before value could read past the end, and the parity check below it reports the word.
        for (size_t i = 2; i + 1 < words.size(); i += 2) {
            const std::string& key = words[i];
            const std::string& value = words[i + 1];
            bool good = true;
            if (key == "length")
                good = parseInt(value, sample.lengthMs) && sample.lengthMs >= 1 && sample.lengthMs <= 1000;
            else if (key == "rate")
                good = parseInt(value, sample.rate) && sample.rate >= 2000 && sample.rate <= 20000;
            else if (key == "noise")
                good = parseInt(value, sample.noise) && sample.noise >= 0 && sample.noise <= 100;
            else if (key == "decay")
                good = parseInt(value, sample.decayMs) && sample.decayMs >= 1;
            else if (key == "level")
                good = parseInt(value, sample.level) && sample.level >= 0 && sample.level <= 100;
            else if (key == "tone") {
                const size_t arrow = value.find('>');
                int from = 0, to = 0;
                good = parseInt(value.substr(0, arrow), from) && from > 0;
                // A single frequency holds for the whole sample. "220>60" gives from = 220 and to
                // = 60, while "220" gives 220 for both.
                to = from;
                if (good && arrow != std::string::npos)
                    good = parseInt(value.substr(arrow + 1), to) && to > 0;
                sample.toneFrom = from;
                sample.toneTo = to;
            } else {
                good = false;
            }
            if (!good) {
                error("a sample takes 'length MS', 'rate HZ', 'tone HZ' or 'tone HZ>HZ', 'noise PERCENT', "
                      "'decay MS' and 'level PERCENT'; '" + key + " " + value + "' is wrong");
                return;
            }
        }
        // "sample" and the name make two words and each setting adds two, so an odd total means a
        // setting without its value.
        if (words.size() % 2 != 0)
            error("every sample setting needs a value");
        score_.samples.push_back(sample);
    }

    void songLine(Song& song, const std::vector<std::string>& words)
    {
        const std::string& key = words[0];
        static const char* kTrackNames[kTracks] = {"v1", "v2", "v3", "samples"};
        // The position of a name in kTrackNames is the track index used for orders and orderLine,
        // so the two must be kept in the same order.
        for (int t = 0; t < kTracks; ++t) {
            if (key != kTrackNames[t])
                continue;
            // Zero stands for a track not seen yet, so this keeps the line where the track first
            // appears. Further lines for the same track extend its order list, each entry with its
            // own line.
            if (song.orderLine[t] == 0)
                song.orderLine[t] = line_;
            for (size_t i = 1; i < words.size(); ++i)
                song.orders[t].push_back({words[i], line_});
            return;
        }
        if (key == "tempo") {
            const bool good = (words.size() == 2 || words.size() == 3) && parseInt(words[1], song.speedA);
            // Copying first lets one number serve both kinds of row: "tempo 6" gives 6 and 6. In
            // "tempo 7 5" the second parse then replaces speedB with 5.
            song.speedB = song.speedA;
            if (!good || (words.size() == 3 && !parseInt(words[2], song.speedB)))
                error("tempo takes frames per row, or two for even and odd rows");
        } else if (key == "volume") {
            if (words.size() != 2 || !parseInt(words[1], song.volume) || song.volume < 0 || song.volume > 15)
                error("volume takes 0..15");
        } else {
            error("a song has tempo, volume and the order lists v1, v2, v3 and samples; '" + key + "' is none of them");
        }
    }

    // Held by reference, so the diagnostics object must outlive the parser.
    issue::Diagnostics& diagnostics_;
    Score score_;
    // The block that indented lines belong to. Any value but None promises that the matching list
    // in score_ is not empty.
    Block block_ = Block::None;
    int line_ = 0;
};

}  // namespace

Score parseScore(const std::string& file, std::string_view text, issue::Diagnostics& diagnostics)
{
    return Parser(file, diagnostics).run(text);
}

}  // namespace quarnex::sidsong

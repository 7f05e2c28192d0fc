// One pattern of a score in the routine's bytes: lengths and instruments only where they
// change, commands before the event they belong to, and what the pitch checks need.
#include "tools/sidsong/tune_data.h"

#include <charconv>

namespace quarnex::sidsong {
namespace {

// Turns one pattern's tokens into bytes in a single pass. It remembers the length and instrument
// last written and leaves out repeats. A new writer starts each pattern with nothing remembered,
// so the bytes do not rely on which pattern was played before. compilePattern fills the first
// members by position, so their order matters.
struct PatternWriter {
    const Score& score;
    const ScoreIndex& names;
    const Pattern& source;
    bool forSamples;
    issue::Diagnostics& diagnostics;
    CompiledPattern out;
    // Rows for the coming event. It lasts until another ":N" changes it. emittedLength starts at
    // -1, which no length equals, so the first event writes its length.
    int length = 1;
    int emittedLength = -1;
    // The instrument last chosen with @NAME, or -1 for none. It is kept apart from
    // emittedInstrument, the one last written to the bytes, because an instrument named on its own
    // changes only the latter.
    int sticky = -1;
    int emittedInstrument = -1;
    int arp = -1;
    bool glideSpeedSet = false;
    // Line of the latest command still waiting for an event, or 0 when there is none.
    int pendingLine = 0;

    void error(int line, std::string message) { diagnostics.error(score.file, line, 0, std::move(message)); }

    void emitLength()
    {
        if (length == emittedLength)
            return;
        // Lengths 1..32 fit one byte, 0x60..0x7F, which lies between the note bytes (at most 94,
        // or 0x5E) and the instrument bytes from 0x80. Longer ones take two: 33 is written as
        // kLength, 33.
        if (length <= 32)
            out.bytes.push_back(uint8_t(0x5F + length));
        else
            out.bytes.insert(out.bytes.end(), {kLength, uint8_t(length)});
        emittedLength = length;
    }

    // Must run after the event's bytes are written: out.rows then is the row where the next event
    // starts, which is also the row a tempo command records.
    void endEvent()
    {
        out.rows += length;
        pendingLine = 0;
    }

    // Writes length, instrument and note in that order, the first two only on a change. With
    // instrument 0, "@lead C4 D4" becomes 0x60, 0x80, 48, 50. Sample instruments are left out of
    // out.notes, so the pitch checks do not see them.
    void noteEvent(int instrument, int note, int line)
    {
        emitLength();
        if (instrument != emittedInstrument) {
            out.bytes.push_back(uint8_t(0x80 + instrument));
            emittedInstrument = instrument;
        }
        const bool sample = !score.instruments[size_t(instrument)].sample.empty();
        if (forSamples && !sample)
            error(line, "the samples track plays sample instruments only");
        out.bytes.push_back(uint8_t(note));
        if (!sample)
            out.notes.push_back({note, instrument, arp, line});
        endEvent();
    }

    // "NAME:N" and friends: the text before the colon and the length after it.
    bool splitLength(const Token& token, std::string& body)
    {
        body = token.text;
        const size_t colon = body.find(':');
        if (colon == std::string::npos)
            return true;
        int rows = 0;
        const std::string count = body.substr(colon + 1);
        const auto [end, problem] = std::from_chars(count.data(), count.data() + count.size(), rows);
        if (problem != std::errc() || end != count.data() + count.size() || rows < 1 || rows > 255) {
            error(token.line, "'" + token.text + "': a length is 1..255 rows");
            return false;
        }
        // Stays in force for the tokens that follow: in "C4:8 D4" both notes last 8 rows. A bad
        // length leaves the old one unchanged, and the caller drops the token.
        length = rows;
        body = body.substr(0, colon);
        return true;
    }

    // Returns true once the token is dealt with, even if that meant reporting an error, so run()
    // does not complain about it again. False means it is no KEY=VALUE token.
    bool command(const Token& token)
    {
        const size_t equals = token.text.find('=');
        // A token that starts with '=' is a hold, such as "=" or "=:4", and is left for run() to
        // handle.
        if (equals == std::string::npos || equals == 0)
            return false;
        const std::string key = token.text.substr(0, equals);
        const std::string value = token.text.substr(equals + 1);
        // Changes result only when the whole value is a number within low..high, so the callers
        // write bytes only after it returns true.
        auto number = [&](int& result, int low, int high, bool hex) {
            int parsed = 0;
            const char* begin = value.data() + (!value.empty() && value[0] == '+' ? 1 : 0);
            const auto [end, problem] =
                std::from_chars(begin, value.data() + value.size(), parsed, hex ? 16 : 10);
            if (problem != std::errc() || end != value.data() + value.size() || parsed < low || parsed > high ||
                begin == value.data() + value.size()) {
                error(token.line, "'" + token.text + "': " + key + " takes " + std::to_string(low) + ".." +
                                      std::to_string(high) + (hex ? " (hex)" : ""));
                return false;
            }
            result = parsed;
            return true;
        };
        const bool voiceOnly = key != "tempo" && key != "vol";
        if (forSamples && voiceOnly) {
            error(token.line, "the samples track takes tempo= and vol= only");
            return true;
        }
        int a = 0, b = 0;
        if (key == "arp") {
            if (value == "off") {
                out.bytes.insert(out.bytes.end(), {kArp, 0xFF});
                // arp follows the command stream so that each later note is recorded with the
                // arpeggio in force; -1 means none. The byte written for a named one is its index
                // plus 1.
                arp = -1;
            } else if (const auto index = ScoreIndex::find(names.arps, value)) {
                out.bytes.insert(out.bytes.end(), {kArp, uint8_t(*index + 1)});
                arp = *index;
            } else {
                error(token.line, "no arpeggio named '" + value + "'");
            }
        } else if (key == "glide") {
            if (number(a, 1, 255, false)) {
                out.bytes.insert(out.bytes.end(), {kGlideSpeed, uint8_t(a)});
                glideSpeedSet = true;
            }
        } else if (key == "slide") {
            // Low byte first, in two's complement: -300 is 0xFED4 and is written as 0xD4, 0xFE.
            if (number(a, -32768, 32767, false))
                out.bytes.insert(out.bytes.end(), {kSlide, uint8_t(a & 0xFF), uint8_t((a >> 8) & 0xFF)});
        } else if (key == "tempo") {
            const size_t slash = value.find('/');
            const std::string first = value.substr(0, slash);
            // One number serves both kinds of row: "tempo=6" writes 6, 6 and "tempo=6/4" writes 6,
            // 4.
            const std::string second = slash == std::string::npos ? first : value.substr(slash + 1);
            const auto parse = [](const std::string& text, int& result) {
                const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), result);
                return problem == std::errc() && end == text.data() + text.size();
            };
            if (!parse(first, a) || !parse(second, b) || a < kMinSpeed || b < kMinSpeed || a > 255 || b > 255) {
                error(token.line, "'" + token.text + "': tempo takes frames per row (3..255), or two as A/B");
            } else {
                out.bytes.insert(out.bytes.end(), {kTempo, uint8_t(a), uint8_t(b)});
                out.tempos.push_back({out.rows, a, b});
            }
        } else if (key == "cut") {
            if (number(a, 0, 255, true))
                out.bytes.insert(out.bytes.end(), {kCutoff, uint8_t(a)});
        } else if (key == "sweep") {
            if (number(a, -127, 127, false))
                out.bytes.insert(out.bytes.end(), {kSweep, uint8_t(a & 0xFF)});
        } else if (key == "vol") {
            if (number(a, 0, 15, false))
                out.bytes.insert(out.bytes.end(), {kVolume, uint8_t(a)});
        } else if (key == "filter") {
            if (const auto index = ScoreIndex::find(names.filters, value))
                out.bytes.insert(out.bytes.end(), {kFilter, uint8_t(*index + 1)});
            else
                error(token.line, "no filter program named '" + value + "'");
        } else {
            error(token.line, "unknown command '" + key + "=' (arp, glide, slide, tempo, cut, sweep, vol, filter)");
        }
        pendingLine = token.line;
        return true;
    }

    // The order of the tests matters. Commands go before splitLength, and notes are tried before
    // instrument names. Most errors drop only their own token, so the rest of the pattern is still
    // checked.
    void run()
    {
        for (const Token& token : source.tokens) {
            if (token.text == "|")
                continue;
            if (token.text[0] == '@') {
                const auto index = ScoreIndex::find(names.instruments, token.text.substr(1));
                if (!index)
                    error(token.line, "no instrument named '" + token.text.substr(1) + "'");
                else
                    sticky = *index;
                continue;
            }
            if (command(token))
                continue;
            std::string body;
            if (!splitLength(token, body))
                continue;
            const char first = body.empty() ? ' ' : body[0];
            if (body == "-" || body == "=") {
                emitLength();
                // The samples track has no separate rest: there '-' and '=' both write kHold.
                out.bytes.push_back(body == "-" && !forSamples ? kRest : kHold);
                endEvent();
            } else if (first == '^' || first == '~') {
                const int note = parseNote(body.substr(1));
                if (forSamples || note < 0) {
                    error(token.line, "'" + token.text + "': " +
                                          (forSamples ? "the samples track has no pitch" : "not a note name"));
                    continue;
                }
                if (first == '~' && !glideSpeedSet)
                    error(token.line, "set the glide speed with glide=N in the pattern before its first ~NOTE");
                // This error and the next do not skip the token, so the event still counts its
                // rows. out.notes needs a real instrument index, hence the test for sticky below.
                if (sticky < 0)
                    error(token.line, "choose an instrument with @NAME before the first note of the pattern");
                emitLength();
                out.bytes.insert(out.bytes.end(), {first == '^' ? kLegato : kGlide, uint8_t(note)});
                if (sticky >= 0)
                    out.notes.push_back({note, sticky, arp, token.line});
                endEvent();
            } else if (const int note = parseNote(body); note >= 0) {
                if (sticky < 0) {
                    error(token.line, "choose an instrument with @NAME before the first note of the pattern");
                    continue;
                }
                noteEvent(sticky, note, token.line);
            } else if (const auto index = ScoreIndex::find(names.instruments, body)) {
                // An instrument named alone plays its own note and leaves sticky as it was. In
                // "@bass C2 kick C2" the last note is bass again, and the instrument byte is
                // written for each of the three.
                const Instrument& in = score.instruments[size_t(*index)];
                if (in.note < 0 && in.sample.empty()) {
                    error(token.line, "instrument '" + body + "' has no 'note' to play when its name stands alone");
                    continue;
                }
                // A sample instrument may have no note, and its -1 becomes 0 here; other
                // instruments without a note were turned away just above.
                noteEvent(*index, std::max(in.note, 0), token.line);
            } else {
                error(token.line, "'" + token.text + "' is not a note, rest, instrument or command");
            }
        }
        if (pendingLine != 0)
            error(pendingLine, "commands must stand before a note, rest or hold of the same pattern");
        // Also reported when errors dropped every note, in addition to those errors.
        if (out.rows == 0)
            error(source.line, "pattern '" + source.name + "' has no notes");
        out.bytes.push_back(kPatternEnd);
    }
};

}  // namespace

CompiledPattern compilePattern(const Score& score, const ScoreIndex& names, const Pattern& pattern,
                               bool forSamples, issue::Diagnostics& diagnostics)
{
    // forSamples changes both the checks and the bytes written for a rest, so a result made for a
    // voice does not serve for the samples track.
    PatternWriter writer{score, names, pattern, forSamples, diagnostics, {}};
    writer.run();
    return std::move(writer.out);
}

}  // namespace quarnex::sidsong

// Score to routine data: instrument columns, wave, arpeggio and filter tables, samples,
// patterns and order lists, with every check a musician needs a line number for.
#include "tools/sidsong/compile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace quarnex::sidsong {

uint16_t noteFrequency(int note)
{
    const double hertz = 440.0 * std::pow(2.0, (note - 57) / 12.0);
    const double word = std::round(hertz * 16777216.0 / 985248.0);
    return uint16_t(std::min(word, 65535.0));
}

namespace {

// Pattern and order list bytes of the routine.
constexpr uint8_t kHold = 0x5F;
constexpr uint8_t kRest = 0xC0, kLegato = 0xC1, kGlide = 0xC2, kArp = 0xC3, kGlideSpeed = 0xC4;
constexpr uint8_t kSlide = 0xC5, kTempo = 0xC6, kCutoff = 0xC7, kSweep = 0xC8, kVolume = 0xC9;
constexpr uint8_t kLength = 0xCA, kFilter = 0xCB, kPatternEnd = 0xFF;
constexpr uint8_t kOrderJump = 0xFF;
constexpr uint8_t kFlagFilter = 0x01, kFlagSoftRestart = 0x02, kFlagHardRestart = 0x04;
constexpr uint8_t kFlagPulseOnce = 0x08, kFlagSample = 0x80;
constexpr int kLastNote = 94;
constexpr int kMinSpeed = 3;

// What a note event of a pattern asks of the pitch range.
struct NoteUse {
    int note;
    int instrument;
    int arp;       // -1: the instrument's own
    int line;
};

struct TempoChange {
    int row;
    int speedA, speedB;
};

struct CompiledPattern {
    bool done = false;
    bool forSamples = false;
    std::vector<uint8_t> bytes;
    int rows = 0;
    std::vector<NoteUse> notes;
    std::vector<TempoChange> tempos;
};

struct OrderList {
    std::vector<uint8_t> bytes;
    int rows = 0;
    int loopRow = 0;
    // (row, tempo change) in order, for the length of the song
    std::vector<TempoChange> tempos;
};

std::string hexByte(int value)
{
    static const char* kDigits = "0123456789ABCDEF";
    return std::string("$") + kDigits[(value >> 4) & 15] + kDigits[value & 15];
}

void emitBytes(std::ostringstream& out, const std::string& label, const std::vector<uint8_t>& bytes)
{
    out << label << ":\n";
    for (size_t i = 0; i < bytes.size(); i += 16) {
        out << "    .byte ";
        for (size_t j = i; j < std::min(bytes.size(), i + 16); ++j)
            out << (j > i ? ", " : "") << hexByte(bytes[j]);
        out << "\n";
    }
}

void emitWords(std::ostringstream& out, const std::string& loLabel, const std::string& hiLabel,
               const std::vector<std::string>& expressions)
{
    for (int half = 0; half < 2; ++half) {
        out << (half == 0 ? loLabel : hiLabel) << ":";
        if (expressions.empty())
            out << "\n";
        for (size_t i = 0; i < expressions.size(); i += 8) {
            out << (i == 0 ? "" : "\n") << "    " << (half == 0 ? ".lobytes " : ".hibytes ");
            for (size_t j = i; j < std::min(expressions.size(), i + 8); ++j)
                out << (j > i ? ", " : "") << expressions[j];
        }
        if (!expressions.empty())
            out << "\n";
    }
}

class Compiler {
public:
    Compiler(const Score& score, std::vector<Diagnostic>& errors) : score_(score), errors_(errors) {}

    CompiledTune run()
    {
        checkHeader();
        indexNames();
        buildInstruments();
        buildArps();
        buildSamples();
        patterns_.resize(score_.patterns.size());
        CompiledTune tune;
        if (score_.songs.empty())
            error(1, "the score has no song");
        tracks_ = 3;
        for (const Song& song : score_.songs)
            if (song.orderLine[3] != 0)
                tracks_ = 4;
        for (size_t s = 0; s < score_.songs.size(); ++s)
            tune.songs.push_back(buildSong(score_.songs[s]));
        if (score_.songs.size() > 255)
            error(score_.songs[255].line, "a tune holds at most 255 songs");
        if (errors_.empty())
            tune.assembly = assembly();
        return tune;
    }

private:
    void error(int line, const std::string& message) { errors_.push_back({score_.file, line, message}); }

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
            if (field.value.size() > 32)
                error(field.line, std::string(field.name) + " is longer than 32 characters");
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
        for (size_t i = 0; i < items.size(); ++i)
            if (!index.emplace(items[i].name, int(i)).second)
                error(items[i].line, std::string(what) + " '" + items[i].name + "' is defined twice");
    }

    void indexNames()
    {
        indexOf(score_.instruments, instrumentIndex_, "instrument");
        indexOf(score_.arps, arpIndex_, "arpeggio");
        indexOf(score_.filters, filterIndex_, "filter program");
        indexOf(score_.samples, sampleIndex_, "sample");
        indexOf(score_.patterns, patternIndex_, "pattern");
        if (score_.instruments.size() > 64)
            error(score_.instruments[64].line, "a tune holds at most 64 instruments");
        if (score_.patterns.size() > 127)
            error(score_.patterns[127].line, "a tune holds at most 127 patterns");
        if (score_.filters.size() > 254)
            error(score_.filters[254].line, "a tune holds at most 254 filter programs");
    }

    std::optional<int> find(const std::map<std::string, int>& index, const std::string& name) const
    {
        const auto it = index.find(name);
        if (it == index.end())
            return std::nullopt;
        return it->second;
    }

    // ---- instruments -------------------------------------------------------------------------
    void buildInstruments()
    {
        for (const Instrument& in : score_.instruments) {
            Columns c;
            c.ad = uint8_t(in.attack << 4 | in.decay);
            c.sr = uint8_t(in.sustain << 4 | in.release);
            if (!in.sample.empty()) {
                const auto sample = find(sampleIndex_, in.sample);
                if (!sample)
                    error(in.line, "no sample named '" + in.sample + "'");
                c.wave = uint8_t(sample.value_or(0));
                c.flags = kFlagSample;
                columns_.push_back(c);
                continue;
            }
            if (in.wave.empty()) {
                error(in.line, "instrument '" + in.name + "' needs a wave line");
            } else {
                const int start = int(waveControl_.size());
                if (in.waveLoop >= int(in.wave.size()))
                    error(in.line, "instrument '" + in.name + "' loops to a wave step it does not have");
                for (const WaveStep& step : in.wave) {
                    waveControl_.push_back(step.control);
                    waveNote_.push_back(uint8_t(step.absolute ? 0x80 | step.pitch : step.pitch & 0x7F));
                }
                const int target = in.waveLoop >= 0 ? start + in.waveLoop : int(waveControl_.size()) - 1;
                waveControl_.push_back(0xFF);
                waveNote_.push_back(uint8_t(target));
                c.wave = uint8_t(start);
                if (waveControl_.size() > 255)
                    error(in.line, "the wave programs of all instruments together exceed 255 steps");
            }
            c.pwLo = uint8_t(in.pulseWidth & 0xFF);
            c.pwHi = in.pulseKeep ? 0xFF : uint8_t(in.pulseWidth >> 8);
            if (in.pulseStep < -127 || in.pulseStep > 127)
                error(in.line, "the pulse sweep step must be -127..127");
            else if (in.pulseStep != 0 &&
                     (in.pulseMax > 0xFFF || in.pulseMin < std::abs(in.pulseStep) || in.pulseMin >= in.pulseMax))
                error(in.line, "the pulse sweep needs |step| <= min < max <= FFF");
            else if (in.pulseStep != 0 && !in.pulseKeep && (in.pulseWidth < in.pulseMin || in.pulseWidth > in.pulseMax))
                error(in.line, "the pulse width must lie between the sweep's limits");
            c.pwStep = uint8_t(in.pulseStep & 0xFF);
            c.pwMin = uint16_t(in.pulseMin);
            c.pwMax = uint16_t(in.pulseMax);
            if (in.vibratoSpeed < 0 || in.vibratoSpeed > 64 || in.vibratoDelay < 0 || in.vibratoDelay > 254 ||
                in.vibratoDepth < 0 || in.vibratoDepth > 7)
                error(in.line, "vibrato takes a delay 0..254, a speed 0..64 and a depth 0..7");
            c.vibSpeed = uint8_t(2 * in.vibratoSpeed);
            c.vibDelay = uint8_t(in.vibratoDelay + 1);
            c.vibDepth = uint8_t(in.vibratoDepth);
            if (!in.arp.empty()) {
                const auto arp = find(arpIndex_, in.arp);
                if (!arp)
                    error(in.line, "no arpeggio named '" + in.arp + "'");
                c.arp = uint8_t(arp.value_or(-1) + 1);
            }
            if (!in.filter.empty()) {
                const auto filter = find(filterIndex_, in.filter);
                if (!filter)
                    error(in.line, "no filter program named '" + in.filter + "'");
                c.filter = uint8_t(filter.value_or(-1) + 1);
            }
            c.flags = uint8_t((in.route || !in.filter.empty() ? kFlagFilter : 0) |
                              (in.restart == Restart::Hard ? kFlagHardRestart : 0) |
                              (in.restart == Restart::Soft ? kFlagSoftRestart : 0) |
                              (in.pulseOnce ? kFlagPulseOnce : 0));
            columns_.push_back(c);
        }
    }

    // ---- arpeggios and samples ---------------------------------------------------------------
    void buildArps()
    {
        for (const Arp& arp : score_.arps) {
            const int start = int(arpData_.size());
            arpStart_.push_back(uint8_t(start));
            arpSpeed_.push_back(uint8_t(std::min(arp.speed, 255)));
            for (int offset : arp.offsets)
                arpData_.push_back(uint8_t(offset & 0xFF));
            arpData_.push_back(0x80);
            arpData_.push_back(uint8_t(start + arp.loop));
            if (arpData_.size() > 128)
                error(arp.line, "the arpeggios together exceed 128 bytes");
        }
    }

    void buildSamples()
    {
        for (const Sample& sample : score_.samples)
            sampleBytes_.push_back(renderSample(sample));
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
                low = anyRelative ? std::min(low, step.pitch) : step.pitch;
                high = anyRelative ? std::max(high, step.pitch) : step.pitch;
                anyRelative = true;
            }
        if (arp < 0)
            arp = columns_[size_t(instrument)].arp - 1;
        if (arp >= 0) {
            const auto& offsets = score_.arps[size_t(arp)].offsets;
            low += *std::min_element(offsets.begin(), offsets.end());
            high += *std::max_element(offsets.begin(), offsets.end());
        }
        return {low, high};
    }

    // ---- patterns --------------------------------------------------------------------------------
    const CompiledPattern& pattern(int index, bool forSamples, int usedOnLine)
    {
        CompiledPattern& compiled = patterns_[size_t(index)];
        const Pattern& source = score_.patterns[size_t(index)];
        if (compiled.done) {
            if (compiled.forSamples != forSamples)
                error(usedOnLine, "pattern '" + source.name + "' is used both by a voice and by the samples track");
            return compiled;
        }
        compiled.done = true;
        compiled.forSamples = forSamples;
        PatternWriter writer{*this, source, compiled, forSamples};
        writer.run();
        return compiled;
    }

    struct PatternWriter {
        Compiler& c;
        const Pattern& source;
        CompiledPattern& out;
        bool forSamples;
        int length = 1;
        int emittedLength = -1;
        int sticky = -1;
        int emittedInstrument = -1;
        int arp = -1;
        bool glideSpeedSet = false;
        int pendingLine = 0;

        void error(int line, const std::string& message) { c.error(line, message); }

        void emitLength()
        {
            if (length == emittedLength)
                return;
            if (length <= 32)
                out.bytes.push_back(uint8_t(0x5F + length));
            else
                out.bytes.insert(out.bytes.end(), {kLength, uint8_t(length)});
            emittedLength = length;
        }

        void endEvent()
        {
            out.rows += length;
            pendingLine = 0;
        }

        void noteEvent(int instrument, int note, int line)
        {
            emitLength();
            if (instrument != emittedInstrument) {
                out.bytes.push_back(uint8_t(0x80 + instrument));
                emittedInstrument = instrument;
            }
            const bool sample = !c.score_.instruments[size_t(instrument)].sample.empty();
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
            length = rows;
            body = body.substr(0, colon);
            return true;
        }

        bool command(const Token& token)
        {
            const size_t equals = token.text.find('=');
            if (equals == std::string::npos || equals == 0)
                return false;
            const std::string key = token.text.substr(0, equals);
            const std::string value = token.text.substr(equals + 1);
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
                    arp = -1;
                } else if (const auto index = c.find(c.arpIndex_, value)) {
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
                if (number(a, -32768, 32767, false))
                    out.bytes.insert(out.bytes.end(), {kSlide, uint8_t(a & 0xFF), uint8_t((a >> 8) & 0xFF)});
            } else if (key == "tempo") {
                const size_t slash = value.find('/');
                const std::string first = value.substr(0, slash);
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
                if (const auto index = c.find(c.filterIndex_, value))
                    out.bytes.insert(out.bytes.end(), {kFilter, uint8_t(*index + 1)});
                else
                    error(token.line, "no filter program named '" + value + "'");
            } else {
                error(token.line, "unknown command '" + key + "=' (arp, glide, slide, tempo, cut, sweep, vol, filter)");
            }
            pendingLine = token.line;
            return true;
        }

        void run()
        {
            for (const Token& token : source.tokens) {
                if (token.text == "|")
                    continue;
                if (token.text[0] == '@') {
                    const auto index = c.find(c.instrumentIndex_, token.text.substr(1));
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
                } else if (const auto index = c.find(c.instrumentIndex_, body)) {
                    const Instrument& in = c.score_.instruments[size_t(*index)];
                    if (in.note < 0 && in.sample.empty()) {
                        error(token.line, "instrument '" + body + "' has no 'note' to play when its name stands alone");
                        continue;
                    }
                    noteEvent(*index, std::max(in.note, 0), token.line);
                } else {
                    error(token.line, "'" + token.text + "' is not a note, rest, instrument or command");
                }
            }
            if (pendingLine != 0)
                error(pendingLine, "commands must stand before a note, rest or hold of the same pattern");
            if (out.rows == 0)
                error(source.line, "pattern '" + source.name + "' has no notes");
            out.bytes.push_back(kPatternEnd);
        }
    };

    // ---- songs -------------------------------------------------------------------------------------
    OrderList orderList(const Song& song, int track)
    {
        OrderList list;
        static const char* kNames[kTracks] = {"v1", "v2", "v3", "samples"};
        const std::vector<Token>& tokens = song.orders[size_t(track)];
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
                transpose = first == '-' ? -value : value;
                continue;
            }
            std::string name = token.text;
            int times = 1;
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
            const auto index = find(patternIndex_, name);
            if (!index) {
                error(token.line, "no pattern named '" + name + "'");
                continue;
            }
            const CompiledPattern& compiled = pattern(*index, track == 3, token.line);
            if (transpose != emittedTranspose) {
                list.bytes.push_back(uint8_t(0xA0 + transpose));
                emittedTranspose = transpose;
            }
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
            for (int t = 0; t < times; ++t) {
                for (const TempoChange& change : compiled.tempos)
                    list.tempos.push_back({list.rows + change.row, change.speedA, change.speedB});
                list.rows += compiled.rows;
            }
        }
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
        int rows = -1, loopRow = -1;
        for (int t = 0; t < kTracks; ++t) {
            OrderList list = orderList(song, t);
            if (song.orders[size_t(t)].empty())
                continue;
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
        songs_.push_back(data);
        // The first row's speed is chosen before its events; a tempo command takes effect
        // from the next row. Tracks run from the last to v1, so v1 has the last word.
        std::stable_sort(tempos.begin(), tempos.end(), [](const TempoChange& x, const TempoChange& y) { return x.row < y.row; });
        CompiledSong result;
        result.rows = std::max(rows, 0);
        int speeds[2] = {song.speedA, song.speedB};
        size_t next = 0;
        for (int row = 0; row < result.rows; ++row) {
            result.frames += speeds[row & 1];
            while (next < tempos.size() && tempos[next].row == row) {
                speeds[0] = tempos[next].speedA;
                speeds[1] = tempos[next].speedB;
                ++next;
            }
        }
        return result;
    }

    // ---- output ----------------------------------------------------------------------------------
    std::string assembly()
    {
        std::ostringstream out;
        out << "; Made by sidsong from " << score_.file << "; edit the score, not this file.\n";
        out << ".define TITLE \"" << score_.title << "\"\n";
        out << ".define AUTHOR \"" << score_.author << "\"\n";
        out << ".define RELEASED \"" << score_.released << "\"\n";
        out << "SONGS = " << songs_.size() << "\n";
        out << "TRACKS = " << tracks_ << "\n";
        if (score_.samples.empty())
            out << "PSID_FLAGS = $0024        ; PAL, 8580\n";
        else
            out << "PSID_FLAGS = $0026        ; PAL, 8580, PlaySID samples\n";
        out << ".include \"player.s\"\n\n";

        std::vector<uint8_t> speedA, speedB, volume;
        for (const SongData& song : songs_) {
            speedA.push_back(uint8_t(song.speedA));
            speedB.push_back(uint8_t(song.speedB));
            volume.push_back(uint8_t(song.volume));
        }
        emitBytes(out, "songSpeedA", speedA);
        emitBytes(out, "songSpeedB", speedB);
        emitBytes(out, "songVolume", volume);
        std::vector<std::string> orderLabels;
        for (int t = 0; t < tracks_; ++t)
            for (size_t s = 0; s < songs_.size(); ++s)
                orderLabels.push_back(songs_[s].hasTrack[size_t(t)] ? orderLabel(int(s), t) : "idleOrders");
        emitWords(out, "songOrderLo", "songOrderHi", orderLabels);

        std::vector<uint8_t> freqLo, freqHi;
        for (int note = 0; note < 96; ++note) {
            freqLo.push_back(uint8_t(noteFrequency(note) & 0xFF));
            freqHi.push_back(uint8_t(noteFrequency(note) >> 8));
        }
        emitBytes(out, "freqLo", freqLo);
        emitBytes(out, "freqHi", freqHi);

        auto column = [&](const char* label, auto member) {
            std::vector<uint8_t> bytes;
            for (const Columns& c : columns_)
                bytes.push_back(member(c));
            emitBytes(out, label, bytes);
        };
        column("insAD", [](const Columns& c) { return c.ad; });
        column("insSR", [](const Columns& c) { return c.sr; });
        column("insWave", [](const Columns& c) { return c.wave; });
        column("insPwLo", [](const Columns& c) { return c.pwLo; });
        column("insPwHi", [](const Columns& c) { return c.pwHi; });
        column("insPwStep", [](const Columns& c) { return c.pwStep; });
        column("insPwMinLo", [](const Columns& c) { return uint8_t(c.pwMin & 0xFF); });
        column("insPwMinHi", [](const Columns& c) { return uint8_t(c.pwMin >> 8); });
        column("insPwMaxLo", [](const Columns& c) { return uint8_t(c.pwMax & 0xFF); });
        column("insPwMaxHi", [](const Columns& c) { return uint8_t(c.pwMax >> 8); });
        column("insVibSpeed", [](const Columns& c) { return c.vibSpeed; });
        column("insVibDelay", [](const Columns& c) { return c.vibDelay; });
        column("insVibDepth", [](const Columns& c) { return c.vibDepth; });
        column("insArp", [](const Columns& c) { return c.arp; });
        column("insFilter", [](const Columns& c) { return c.filter; });
        column("insFlags", [](const Columns& c) { return c.flags; });

        emitBytes(out, "waveCtl", waveControl_);
        emitBytes(out, "waveNote", waveNote_);
        std::vector<uint8_t> arpStart = {0xFF}, arpSpeed = {1};
        arpStart.insert(arpStart.end(), arpStart_.begin(), arpStart_.end());
        arpSpeed.insert(arpSpeed.end(), arpSpeed_.begin(), arpSpeed_.end());
        emitBytes(out, "arpStartTab", arpStart);
        emitBytes(out, "arpSpeedTab", arpSpeed);
        emitBytes(out, "arpData", arpData_);

        auto filterColumn = [&](const char* label, auto member) {
            std::vector<uint8_t> bytes = {0};
            for (const FilterProgram& f : score_.filters)
                bytes.push_back(member(f));
            emitBytes(out, label, bytes);
        };
        filterColumn("fltResTab", [](const FilterProgram& f) { return uint8_t(f.resonance << 4); });
        filterColumn("fltModeTab", [](const FilterProgram& f) { return f.mode; });
        filterColumn("fltCutTab", [](const FilterProgram& f) { return uint8_t(f.cutoff); });
        filterColumn("fltStepTab", [](const FilterProgram& f) { return uint8_t(f.step & 0xFF); });
        filterColumn("fltMinTab", [](const FilterProgram& f) { return uint8_t(f.min); });
        filterColumn("fltMaxTab", [](const FilterProgram& f) { return uint8_t(f.max); });
        filterColumn("fltBounceTab", [](const FilterProgram& f) { return uint8_t(f.bounce ? 1 : 0); });

        std::vector<std::string> starts, ends, periods;
        for (size_t i = 0; i < score_.samples.size(); ++i) {
            const std::string label = "sample" + std::to_string(i);
            starts.push_back(label);
            ends.push_back(label + " + " + std::to_string(sampleBytes_[i].size() - 1));
            periods.push_back(std::to_string(samplePeriod(score_.samples[i].rate)));
        }
        emitWords(out, "smpStartLo", "smpStartHi", starts);
        emitWords(out, "smpEndLo", "smpEndHi", ends);
        emitWords(out, "smpPeriodLo", "smpPeriodHi", periods);

        std::vector<std::string> patternLabels;
        for (size_t p = 0; p < patterns_.size(); ++p)
            patternLabels.push_back(patterns_[p].done ? "pattern" + std::to_string(p) : "idlePattern");
        patternLabels.push_back("idlePattern");
        emitWords(out, "patLoTab", "patHiTab", patternLabels);
        for (size_t s = 0; s < songs_.size(); ++s)
            for (int t = 0; t < tracks_; ++t)
                if (songs_[s].hasTrack[size_t(t)])
                    emitBytes(out, orderLabel(int(s), t), songs_[s].orders[size_t(t)]);
        emitBytes(out, "idleOrders", {uint8_t(patterns_.size()), kOrderJump, 0});
        for (size_t p = 0; p < patterns_.size(); ++p)
            if (patterns_[p].done)
                emitBytes(out, "pattern" + std::to_string(p), patterns_[p].bytes);
        emitBytes(out, "idlePattern", {kLength, 255, kHold, kPatternEnd});
        for (size_t i = 0; i < sampleBytes_.size(); ++i)
            emitBytes(out, "sample" + std::to_string(i), sampleBytes_[i]);
        return out.str();
    }

    static std::string orderLabel(int song, int track)
    {
        return "orders" + std::to_string(song) + "_" + std::to_string(track);
    }

    struct Columns {
        uint8_t ad = 0, sr = 0, wave = 0, pwLo = 0, pwHi = 0, pwStep = 0;
        uint16_t pwMin = 0, pwMax = 0;
        uint8_t vibSpeed = 0, vibDelay = 1, vibDepth = 0, arp = 0, filter = 0, flags = 0;
    };

    struct SongData {
        int speedA = 6, speedB = 6, volume = 15;
        std::array<std::vector<uint8_t>, kTracks> orders;
        std::array<bool, kTracks> hasTrack{};
    };

    const Score& score_;
    std::vector<Diagnostic>& errors_;
    std::map<std::string, int> instrumentIndex_, arpIndex_, filterIndex_, sampleIndex_, patternIndex_;
    std::vector<Columns> columns_;
    std::vector<uint8_t> waveControl_, waveNote_;
    std::vector<uint8_t> arpStart_, arpSpeed_, arpData_;
    std::vector<std::vector<uint8_t>> sampleBytes_;
    std::vector<CompiledPattern> patterns_;
    std::vector<SongData> songs_;
    std::set<std::pair<int, std::string>> reported_;   // (line, pattern and transposition) checked
    int tracks_ = 3;
};

}  // namespace

CompiledTune compileScore(const Score& score, std::vector<Diagnostic>& errors)
{
    return Compiler(score, errors).run();
}

}  // namespace quarnex::sidsong

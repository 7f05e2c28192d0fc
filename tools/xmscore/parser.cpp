#include "tools/xmscore/parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <map>
#include <optional>

namespace quarnex::xmscore {

void Diagnostics::error(int line, const std::string& message)
{
    errors.push_back(fileName + ":" + std::to_string(line) + ": " + message);
}

void Diagnostics::warning(int line, const std::string& message)
{
    warnings.push_back(fileName + ":" + std::to_string(line) + ": warning: " + message);
}

namespace {

constexpr size_t kMaxErrors = 30;
constexpr int kMaxInstruments = 128;
constexpr int kMaxOrders = 256;
constexpr int kMaxPatterns = 256;
constexpr int kMaxRows = 256;
constexpr double kMaxSeconds = 30.0;

std::string_view trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Cuts a comment: '#' at the start of the line or after a blank, outside double quotes
// (so the sharp of a note such as C#4 is kept).
std::string_view stripComment(std::string_view line)
{
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == '#' && !quoted && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    }
    return line;
}

// Splits on blanks; a double-quoted run is one token (quotes kept).
std::vector<std::string_view> tokens(std::string_view s)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            ++i;
            continue;
        }
        size_t j = i;
        if (s[i] == '"') {
            j = s.find('"', i + 1);
            j = j == std::string_view::npos ? s.size() : j + 1;
        } else {
            while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])))
                ++j;
        }
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string quote(std::string_view s)
{
    return "'" + std::string(s) + "'";
}

std::optional<int> parseInt(std::string_view s)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

std::optional<double> parseNumber(std::string_view s)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool endsWithHz(std::string_view s)
{
    return s.size() > 2 && std::tolower(static_cast<unsigned char>(s[s.size() - 2])) == 'h' &&
           std::tolower(static_cast<unsigned char>(s[s.size() - 1])) == 'z';
}

// "x1.5" (a multiple of the played note) or "220hz".
struct Frequency {
    double value = 0;
    bool absolute = false;
};

std::optional<Frequency> parseFrequency(std::string_view s)
{
    if (s.size() > 1 && s[0] == 'x') {
        const auto v = parseNumber(s.substr(1));
        if (v && *v > 0)
            return Frequency{*v, false};
        return std::nullopt;
    }
    if (endsWithHz(s)) {
        const auto v = parseNumber(s.substr(0, s.size() - 2));
        if (v && *v > 0)
            return Frequency{*v, true};
    }
    return std::nullopt;
}

bool isFrequencyToken(std::string_view s)
{
    return (s.size() > 1 && s[0] == 'x' && std::isdigit(static_cast<unsigned char>(s[1]))) || endsWithHz(s);
}

bool isName(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Effect letters that XM players act on; the others are reserved in the format.
bool isXmEffect(int type)
{
    static constexpr int kKnown[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 25, 27, 29, 33};
    return std::find(std::begin(kKnown), std::end(kKnown), type) != std::end(kKnown);
}

class Parser {
public:
    Parser(Score& score, Diagnostics& diagnostics) : score_(score), d_(diagnostics) {}

    void run(std::string_view text)
    {
        int lineNumber = 0;
        size_t at = 0;
        while (at < text.size() && d_.errors.size() < kMaxErrors) {
            size_t end = text.find('\n', at);
            if (end == std::string_view::npos)
                end = text.size();
            ++lineNumber;
            std::string_view line = text.substr(at, end - at);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            parseLine(lineNumber, trim(stripComment(line)));
            at = end + 1;
        }
        closeBlock();
        finish(std::max(lineNumber, 1));
    }

private:
    enum class Block { None, Instrument, Pattern };

    void parseLine(int line, std::string_view s)
    {
        if (s.empty())
            return;
        if (std::isdigit(static_cast<unsigned char>(s[0])) && s.find('|') != std::string_view::npos) {
            parseRow(line, s);
            return;
        }
        const std::vector<std::string_view> t = tokens(s);
        const std::string_view key = t[0];
        if (block_ == Block::Instrument && parseInstrumentLine(line, s, t))
            return;
        closeBlock();
        if (key == "title")
            score_.title = textValue(line, s.substr(key.size()), 20, "title");
        else if (key == "frequencies")
            parseFrequencies(line, t);
        else if (key == "speed")
            score_.speed = intValue(line, t, 1, 31, "speed");
        else if (key == "bpm")
            score_.bpm = intValue(line, t, 32, 255, "bpm");
        else if (key == "channels")
            parseChannels(line, t);
        else if (key == "restart") {
            restart_ = intValue(line, t, 0, kMaxOrders - 1, "restart");
            restartLine_ = line;
        } else if (key == "order")
            parseOrder(line, t);
        else if (key == "text")
            score_.texts.push_back(textValue(line, s.substr(key.size()), 22, "text"));
        else if (key == "instrument")
            openInstrument(line, t);
        else if (key == "pattern")
            openPattern(line, t);
        else
            d_.error(line, "unknown keyword " + quote(key) + (block_ == Block::None ? "" : " here"));
    }

    std::string textValue(int line, std::string_view rest, size_t limit, const char* what)
    {
        rest = trim(rest);
        if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
            rest = rest.substr(1, rest.size() - 2);
        else if (!rest.empty() && rest.front() == '"')
            d_.error(line, std::string(what) + " has no closing quote");
        if (rest.size() > limit)
            d_.error(line, std::string(what) + " is longer than " + std::to_string(limit) + " characters");
        if (std::any_of(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            d_.error(line, std::string(what) + " must be plain ASCII");
        return std::string(rest.substr(0, limit));
    }

    int intValue(int line, const std::vector<std::string_view>& t, int low, int high, const std::string& what)
    {
        if (t.size() != 2) {
            d_.error(line, what + " takes one number");
            return low;
        }
        const auto v = parseInt(t[1]);
        if (!v || *v < low || *v > high) {
            d_.error(line, what + " must be a whole number from " + std::to_string(low) + " to " +
                               std::to_string(high) + ", not " + quote(t[1]));
            return low;
        }
        return *v;
    }

    void parseFrequencies(int line, const std::vector<std::string_view>& t)
    {
        if (t.size() == 2 && t[1] == "linear")
            score_.linear = true;
        else if (t.size() == 2 && t[1] == "amiga")
            score_.linear = false;
        else
            d_.error(line, "frequencies must be 'linear' or 'amiga'");
    }

    void parseChannels(int line, const std::vector<std::string_view>& t)
    {
        if (!score_.patterns.empty()) {
            d_.error(line, "channels must be set before the first pattern");
            return;
        }
        score_.channels = intValue(line, t, 1, 32, "channels");
    }

    void parseOrder(int line, const std::vector<std::string_view>& t)
    {
        if (t.size() < 2)
            d_.error(line, "order needs at least one pattern name");
        for (size_t i = 1; i < t.size(); ++i) {
            orderNames_.push_back(std::string(t[i]));
            orderLines_.push_back(line);
        }
    }

    // ---- patterns ----

    void openPattern(int line, const std::vector<std::string_view>& t)
    {
        if (t.size() != 2 || !isName(t[1])) {
            d_.error(line, "pattern needs one name (letters, digits, '_', '-' or '.')");
            return;
        }
        const std::string name(t[1]);
        if (patternIndex_.count(name)) {
            d_.error(line, "pattern " + quote(name) + " is already defined at line " +
                               std::to_string(score_.patterns[size_t(patternIndex_[name])].line));
            scratchPattern_ = Pattern{name, line, 0, {}};
            discard_ = true;
            block_ = Block::Pattern;
            return;
        }
        if (score_.patterns.size() >= size_t(kMaxPatterns)) {
            d_.error(line, "more than 256 patterns");
            return;
        }
        patternIndex_[name] = int(score_.patterns.size());
        score_.patterns.push_back(Pattern{name, line, 0, {}});
        block_ = Block::Pattern;
    }

    void parseRow(int line, std::string_view s)
    {
        if (block_ != Block::Pattern) {
            d_.error(line, "a row outside a pattern (start one with 'pattern NAME')");
            return;
        }
        Pattern& p = discard_ ? scratchPattern_ : score_.patterns.back();
        const size_t bar = s.find('|');
        const std::string_view number = trim(s.substr(0, bar));
        const auto row = parseInt(number);
        if (!row) {
            d_.error(line, "row number " + quote(number) + " is not a number");
            return;
        }
        if (*row < 0 || *row >= kMaxRows) {
            d_.error(line, "row " + std::string(number) + " is outside 0..255");
            return;
        }
        if (*row != p.rows) {
            // Reported once; the following rows are counted on from this number.
            d_.error(line, "row " + std::string(number) + " where row " + std::to_string(p.rows) + " was expected");
            p.rows = *row;
            p.cells.resize(size_t(p.rows) * size_t(score_.channels));
        }
        std::vector<std::string_view> cells;
        std::string_view rest = s.substr(bar + 1);
        for (;;) {
            const size_t next = rest.find('|');
            cells.push_back(trim(rest.substr(0, next)));
            if (next == std::string_view::npos)
                break;
            rest = rest.substr(next + 1);
        }
        if (cells.size() == size_t(score_.channels) + 1 && cells.back().empty())
            cells.pop_back();
        ++p.rows;
        if (cells.size() != size_t(score_.channels)) {
            d_.error(line, "row has " + std::to_string(cells.size()) + " channels, the song has " +
                               std::to_string(score_.channels));
            p.cells.resize(size_t(p.rows) * size_t(score_.channels));
            return;
        }
        for (size_t c = 0; c < cells.size(); ++c)
            p.cells.push_back(parseCell(line, int(c) + 1, cells[c]));
    }

    Cell parseCell(int line, int channel, std::string_view text)
    {
        Cell cell;
        if (text.empty())
            return cell;
        const std::vector<std::string_view> t = tokens(text);
        const std::string where = "channel " + std::to_string(channel) + ": ";
        if (t.size() != 4) {
            d_.error(line, where + "a cell is 'NOTE INSTRUMENT VOLUME EFFECT' such as 'C-4 01 v64 A0F' "
                                   "(use ---, .., ... for empty fields), not " + quote(text));
            return cell;
        }
        cell.note = parseNote(line, where, t[0]);
        if (t[1] != "..") {
            const auto n = parseInt(t[1]);
            if (!n || *n < 1 || *n > kMaxInstruments)
                d_.error(line, where + "instrument " + quote(t[1]) + " must be 1..128 or '..'");
            else {
                cell.instrument = uint8_t(*n);
                usedInstruments_.push_back({*n, line});
            }
        }
        cell.volume = parseVolume(line, where, t[2]);
        parseEffect(line, where, t[3], cell);
        return cell;
    }

    uint8_t parseNote(int line, const std::string& where, std::string_view s)
    {
        if (s == "---")
            return 0;
        if (s == "===")
            return 97;
        static constexpr char kNames[] = "C-C#D-D#E-F-F#G-G#A-A#B-";
        if (s.size() == 3 && s[2] >= '0' && s[2] <= '7') {
            for (int k = 0; k < 12; ++k)
                if (s[0] == kNames[2 * k] && s[1] == kNames[2 * k + 1])
                    return uint8_t(1 + 12 * (s[2] - '0') + k);
        }
        d_.error(line, where + "note " + quote(s) + " is not C-0..B-7 (sharps as C#4), '---' or '==='");
        return 0;
    }

    uint8_t parseVolume(int line, const std::string& where, std::string_view s)
    {
        if (s == "...")
            return 0;
        static constexpr struct {
            char letter;
            uint8_t base;
        } kColumns[] = {{'d', 0x60}, {'c', 0x70}, {'b', 0x80}, {'a', 0x90}, {'u', 0xA0},
                        {'h', 0xB0}, {'p', 0xC0}, {'l', 0xD0}, {'r', 0xE0}, {'g', 0xF0}};
        const auto value = s.size() == 3 ? parseInt(s.substr(1)) : std::nullopt;
        if (value && s[0] == 'v' && *value >= 0 && *value <= 64)
            return uint8_t(0x10 + *value);
        for (const auto& column : kColumns)
            if (value && s[0] == column.letter && *value >= 0 && *value <= 15)
                return uint8_t(column.base + *value);
        d_.error(line, where + "volume column " + quote(s) +
                           " must be v00..v64, or d c b a u h p l r g with 00..15, or '...'");
        return 0;
    }

    void parseEffect(int line, const std::string& where, std::string_view s, Cell& cell)
    {
        if (s == "...")
            return;
        int type = -1;
        if (s.size() == 3 && s[0] >= '0' && s[0] <= '9')
            type = s[0] - '0';
        else if (s.size() == 3 && s[0] >= 'A' && s[0] <= 'Z')
            type = s[0] - 'A' + 10;
        const int high = s.size() == 3 ? hexDigit(s[1]) : -1;
        const int low = s.size() == 3 ? hexDigit(s[2]) : -1;
        if (type < 0 || high < 0 || low < 0) {
            d_.error(line, where + "effect " + quote(s) + " must be a type 0-9/A-Z and two hex digits, or '...'");
            return;
        }
        if (!isXmEffect(type) || (type == 33 && high != 1 && high != 2)) {
            d_.error(line, where + "effect " + quote(s) + " does nothing in an XM player");
            return;
        }
        cell.effect = uint8_t(type);
        cell.parameter = uint8_t(high * 16 + low);
    }

    // ---- instruments ----

    void openInstrument(int line, const std::vector<std::string_view>& t)
    {
        const auto n = t.size() >= 2 ? parseInt(t[1]) : std::nullopt;
        if (!n || *n < 1 || *n > kMaxInstruments || t.size() > 3) {
            d_.error(line, "instrument needs a number 1..128 and may have one label: 'instrument 3 bass'");
            return;
        }
        for (const Instrument& other : score_.instruments)
            if (other.number == *n) {
                d_.error(line, "instrument " + std::to_string(*n) + " is already defined at line " +
                                   std::to_string(other.line));
                // Its lines are still read, so that they raise no errors of their own.
                scratchInstrument_ = Instrument{};
                discard_ = true;
                block_ = Block::Instrument;
                return;
            }
        Instrument in;
        in.number = *n;
        in.line = line;
        in.label = t.size() == 3 ? std::string(t[2]) : "";
        in.name = in.label;
        in.seed = uint32_t(*n);
        score_.instruments.push_back(in);
        block_ = Block::Instrument;
    }

    double number(int line, std::string_view token, double low, double high, const std::string& what)
    {
        const auto v = parseNumber(token);
        if (!v || *v < low || *v > high) {
            char range[64];
            std::snprintf(range, sizeof range, "%g to %g", low, high);
            d_.error(line, what + " must be a number from " + range + ", not " + quote(token));
            return low;
        }
        return *v;
    }

    // One property line of the open instrument; false when the key is not a property.
    bool parseInstrumentLine(int line, std::string_view s, const std::vector<std::string_view>& t)
    {
        Instrument& in = discard_ ? scratchInstrument_ : score_.instruments.back();
        const std::string_view key = t[0];
        const auto one = [&](const char* what) {
            if (t.size() != 2) {
                d_.error(line, std::string(what) + " takes one value");
                return std::string_view("0");
            }
            return t[1];
        };
        if (key == "name") {
            in.name = textValue(line, s.substr(key.size()), 22, "name");
        } else if (key == "volume") {
            in.volume = int(number(line, one("volume"), 0, 64, "volume"));
        } else if (key == "panning") {
            in.panning = int(number(line, one("panning"), 0, 255, "panning"));
        } else if (key == "cycle") {
            in.cycle = int(number(line, one("cycle"), 8, 1024, "cycle"));
        } else if (key == "length") {
            in.length = number(line, one("length"), 0.001, kMaxSeconds, "length");
        } else if (key == "gain") {
            in.gain = number(line, one("gain"), 0.01, 1, "gain");
        } else if (key == "drive") {
            in.drive = number(line, one("drive"), 0, 50, "drive");
        } else if (key == "seed") {
            in.seed = uint32_t(number(line, one("seed"), 0, 1e9, "seed"));
        } else if (key == "loop") {
            if (t.size() != 3) {
                d_.error(line, "loop takes a start in seconds and a length in cycles of C-4: loop 0.25 64");
            } else {
                in.loop = true;
                in.loopStart = number(line, t[1], 0, kMaxSeconds, "loop start");
                in.loopCycles = int(number(line, t[2], 1, 65536, "loop cycles"));
            }
        } else if (key == "filter") {
            parseInstrumentFilter(line, t, in);
        } else if (key == "layer") {
            parseLayer(line, t, in);
        } else {
            return false;
        }
        return true;
    }

    void parseInstrumentFilter(int line, const std::vector<std::string_view>& t, Instrument& in)
    {
        if (t.size() < 3 || t.size() > 4) {
            d_.error(line, "filter takes a kind (lowpass, highpass, bandpass), a frequency in Hz and an optional Q");
            return;
        }
        if (t[1] == "lowpass")
            in.filter = FilterKind::Lowpass;
        else if (t[1] == "highpass")
            in.filter = FilterKind::Highpass;
        else if (t[1] == "bandpass")
            in.filter = FilterKind::Bandpass;
        else
            d_.error(line, "filter kind " + quote(t[1]) + " must be lowpass, highpass or bandpass");
        in.filterFrequency = number(line, t[2], 10, 40000, "filter frequency");
        if (t.size() == 4)
            in.filterQ = number(line, t[3], 0.1, 30, "filter Q");
    }

    void parseLayer(int line, const std::vector<std::string_view>& t, Instrument& in)
    {
        Layer layer;
        layer.line = line;
        static const std::map<std::string_view, Wave> kWaves = {
            {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"saw", Wave::Saw},     {"square", Wave::Square},
            {"pulse", Wave::Pulse}, {"additive", Wave::Additive}, {"noise", Wave::Noise},
        };
        if (t.size() < 2 || !kWaves.count(t[1])) {
            d_.error(line, "layer needs a wave: sine, triangle, saw, square, pulse, additive or noise");
            return;
        }
        layer.wave = kWaves.at(t[1]);
        size_t i = 2;
        if (i < t.size() && isFrequencyToken(t[i])) {
            const auto f = parseFrequency(t[i]);
            if (!f)
                d_.error(line, "frequency " + quote(t[i]) + " must be like x1, x0.5 or 220hz");
            else
                layer.frequency = f->value, layer.absolute = f->absolute;
            ++i;
        }
        // Options and how many values follow each; chord and partials take every number that follows.
        static const std::map<std::string_view, size_t> kArity = {
            {"amp", 1},     {"delay", 1},   {"attack", 1},   {"decay", 1},      {"sustain", 1},
            {"sweep", 2},   {"fm", 2},      {"fmdecay", 1},  {"fmsustain", 1},  {"lowpass", 1},
            {"lowpass-to", 2}, {"highpass", 1}, {"bandpass", 1}, {"q", 1},      {"duty", 1},
            {"rate", 1},    {"partials", 0}, {"chord", 0},   {"unison", 2},
        };
        const auto numbers = [&]() {
            std::vector<double> values;
            while (i < t.size() && parseNumber(t[i]))
                values.push_back(*parseNumber(t[i++]));
            return values;
        };
        while (i < t.size()) {
            const std::string_view option = t[i++];
            const auto arity = kArity.find(option);
            if (arity == kArity.end()) {
                d_.error(line, "unknown layer option " + quote(option));
                return;
            }
            if (i + arity->second > t.size()) {
                d_.error(line, "layer option " + quote(option) + " needs " + std::to_string(arity->second) +
                                   (arity->second > 1 ? " values" : " value"));
                return;
            }
            if (option == "amp") {
                layer.amp = number(line, t[i++], 0, 4, "amp");
            } else if (option == "delay") {
                layer.delay = number(line, t[i++], 0, kMaxSeconds, "delay");
            } else if (option == "attack") {
                layer.attack = number(line, t[i++], 0, kMaxSeconds, "attack");
            } else if (option == "decay") {
                layer.decay = number(line, t[i++], 0, kMaxSeconds, "decay");
            } else if (option == "sustain") {
                layer.sustain = number(line, t[i++], 0, 1, "sustain");
            } else if (option == "sweep") {
                const auto f = parseFrequency(t[i]);
                if (!f || f->absolute != layer.absolute)
                    d_.error(line, "sweep target " + quote(t[i]) + " must be in the layer's unit (" +
                                       (layer.absolute ? "Hz, like 45hz" : "a multiple, like x0.5") + ")");
                else
                    layer.sweepTo = f->value;
                layer.sweepTime = number(line, t[i + 1], 0.001, kMaxSeconds, "sweep time");
                i += 2;
            } else if (option == "fm") {
                layer.fmRatio = number(line, t[i], 0.01, 64, "fm ratio");
                layer.fmIndex = number(line, t[i + 1], 0, 50, "fm index");
                i += 2;
            } else if (option == "fmdecay") {
                layer.fmDecay = number(line, t[i++], 0.001, kMaxSeconds, "fmdecay");
            } else if (option == "fmsustain") {
                layer.fmSustain = number(line, t[i++], 0, 1, "fmsustain");
            } else if (option == "lowpass") {
                layer.lowpass = number(line, t[i++], 10, 40000, "lowpass");
            } else if (option == "lowpass-to") {
                layer.lowpassTo = number(line, t[i], 10, 40000, "lowpass-to frequency");
                layer.lowpassTime = number(line, t[i + 1], 0.001, kMaxSeconds, "lowpass-to time");
                i += 2;
            } else if (option == "highpass") {
                layer.highpass = number(line, t[i++], 10, 40000, "highpass");
            } else if (option == "bandpass") {
                layer.bandpass = number(line, t[i++], 10, 40000, "bandpass");
            } else if (option == "q") {
                layer.q = number(line, t[i++], 0.1, 30, "q");
            } else if (option == "duty") {
                layer.duty = number(line, t[i++], 0.01, 0.99, "duty");
            } else if (option == "rate") {
                layer.noiseRate = number(line, t[i++], 10, 100000, "rate");
            } else if (option == "partials") {
                layer.partials = numbers();
            } else if (option == "chord") {
                layer.chord = numbers();
            } else {
                layer.unison = int(number(line, t[i], 1, 8, "unison voices"));
                layer.unisonCents = number(line, t[i + 1], 0, 100, "unison cents");
                i += 2;
            }
        }
        checkLayer(line, layer);
        in.layers.push_back(layer);
    }

    void checkLayer(int line, const Layer& layer)
    {
        const bool noise = layer.wave == Wave::Noise;
        if (layer.wave == Wave::Additive && layer.partials.empty())
            d_.error(line, "an additive layer needs 'partials' with the level of each harmonic");
        if (layer.wave != Wave::Additive && !layer.partials.empty())
            d_.error(line, "'partials' belongs to an additive layer");
        if (noise && (layer.fmIndex > 0 || layer.sweepTo > 0 || layer.chord.size() != 1 || layer.unison != 1))
            d_.error(line, "a noise layer takes no fm, sweep, chord or unison");
        if (!noise && (layer.bandpass > 0 || layer.noiseRate > 0))
            d_.error(line, "'bandpass' and 'rate' belong to a noise layer");
        if (layer.chord.empty() || layer.chord.size() > 8 ||
            std::any_of(layer.chord.begin(), layer.chord.end(), [](double s) { return std::fabs(s) > 48; }))
            d_.error(line, "a chord has 1 to 8 intervals, each within 48 semitones");
        if (layer.lowpassTo > 0 && layer.lowpass == 0)
            d_.error(line, "'lowpass-to' needs a starting 'lowpass'");
        if ((layer.fmDecay > 0 || layer.fmSustain > 0) && layer.fmIndex == 0)
            d_.error(line, "'fmdecay' and 'fmsustain' need 'fm RATIO INDEX'");
    }

    void closeBlock()
    {
        if (discard_) {
            discard_ = false;
            block_ = Block::None;
            return;
        }
        if (block_ == Block::Instrument)
            checkInstrument(score_.instruments.back());
        if (block_ == Block::Pattern && score_.patterns.back().rows == 0)
            d_.error(score_.patterns.back().line, "pattern " + quote(score_.patterns.back().name) + " has no rows");
        block_ = Block::None;
    }

    void checkInstrument(const Instrument& in)
    {
        if (in.name.size() > 22)
            d_.error(in.line, "the name " + quote(in.name) + " is longer than 22 characters; give a shorter 'name'");
        if (in.layers.empty()) {
            d_.error(in.line, "instrument " + std::to_string(in.number) + " has no layer");
            return;
        }
        if (in.loop && in.length > 0)
            d_.error(in.line, "an instrument has either 'loop' or 'length', not both");
        if (in.loop && in.filter != FilterKind::None)
            d_.error(in.line, "a looped instrument takes no 'filter' (use a layer's lowpass or highpass)");
        if (in.loop) {
            for (const Layer& layer : in.layers) {
                const double settled = layer.delay + std::max({layer.attack + layer.decay, layer.sweepTime,
                                                               layer.fmDecay, layer.lowpassTime});
                if (settled > in.loopStart + 1e-9) {
                    char message[160];
                    std::snprintf(message, sizeof message,
                                  "the layer still changes until %.3f s, after the loop start at %.3f s", settled,
                                  in.loopStart);
                    d_.error(layer.line, message);
                }
            }
        } else if (in.length == 0) {
            for (const Layer& layer : in.layers)
                if (layer.decay == 0)
                    d_.error(layer.line, "a layer without 'decay' needs the instrument's 'length' or 'loop'");
        }
    }

    void finish(int lastLine)
    {
        if (score_.title.empty())
            d_.error(1, "the score needs a 'title'");
        if (orderNames_.empty())
            d_.error(lastLine, "the score needs an 'order' list");
        if (orderNames_.size() > size_t(kMaxOrders))
            d_.error(orderLines_[size_t(kMaxOrders)], "the order list has more than 256 entries");
        std::vector<bool> played(score_.patterns.size(), false);
        for (size_t i = 0; i < orderNames_.size(); ++i) {
            const auto found = patternIndex_.find(orderNames_[i]);
            if (found == patternIndex_.end()) {
                d_.error(orderLines_[i], "order names pattern " + quote(orderNames_[i]) + ", which is not defined");
                continue;
            }
            score_.order.push_back(found->second);
            played[size_t(found->second)] = true;
        }
        for (size_t p = 0; p < played.size(); ++p)
            if (!played[p])
                d_.warning(score_.patterns[p].line, "pattern " + quote(score_.patterns[p].name) + " is never played");
        if (restart_ >= int(orderNames_.size()) && !orderNames_.empty())
            d_.error(restartLine_, "restart " + std::to_string(restart_) + " lies beyond the order list (" +
                                       std::to_string(orderNames_.size()) + " entries, counted from 0)");
        score_.restart = restart_;
        std::sort(score_.instruments.begin(), score_.instruments.end(),
                  [](const Instrument& a, const Instrument& b) { return a.number < b.number; });
        const int highest = score_.instruments.empty() ? 0 : score_.instruments.back().number;
        if (highest + int(score_.texts.size()) > kMaxInstruments)
            d_.error(lastLine, "instruments and text lines together exceed 128");
        for (const auto& [number, line] : usedInstruments_)
            if (std::none_of(score_.instruments.begin(), score_.instruments.end(),
                             [n = number](const Instrument& in) { return in.number == n; }))
                d_.error(line, "instrument " + std::to_string(number) + " is not defined");
    }

    Score& score_;
    Diagnostics& d_;
    Block block_ = Block::None;
    bool discard_ = false;  // the open block repeats a name; it is read and dropped
    Instrument scratchInstrument_;
    Pattern scratchPattern_;
    std::map<std::string, int> patternIndex_;
    std::vector<std::string> orderNames_;
    std::vector<int> orderLines_;
    std::vector<std::pair<int, int>> usedInstruments_;  // number, line
    int restart_ = 0;
    int restartLine_ = 1;
};

}  // namespace

bool parseScore(std::string_view text, Score& score, Diagnostics& diagnostics)
{
    const size_t before = diagnostics.errors.size();
    Parser(score, diagnostics).run(text);
    return diagnostics.errors.size() == before;
}

}  // namespace quarnex::xmscore

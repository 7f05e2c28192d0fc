/*
 * Turns score text into a Score in one pass over the lines, followed by checks that need the whole
 * score. Rows go to the open pattern; other lines are offered to the open instrument first, and
 * one it does not know closes the block and is read as a top-level keyword. Order names, the
 * restart position and the instruments used in cells are noted with their lines and resolved in
 * finish, so a definition may come after its use. Reading goes on after an error, so that one run
 * can report many.
 */
#include "tools/xmscore/parser.h"

#include "platform/text.h"
#include "tools/xmscore/fields.h"
#include "tools/xmscore/recipe.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace quarnex::xmscore {

namespace {

constexpr int kMaxInstruments = 128;
constexpr int kMaxOrders = 256;
constexpr int kMaxPatterns = 256;
constexpr int kMaxRows = 256;

// Effect letters that XM players act on; the others are reserved in the format.
bool isXmEffect(int type)
{
    // The numbers follow parseEffect: digits stand for themselves and letters count on from A =
    // 10, so 20 is K and 33 is X.
    static constexpr int kKnown[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 25, 27, 29, 33};
    return std::find(std::begin(kKnown), std::end(kKnown), type) != std::end(kKnown);
}

// State of one run over a score. While a block is open, its item is the last one in
// score_.instruments or score_.patterns, or the scratch copy when discard_ is set. Nothing else
// may be appended to that list until closeBlock has run.
class Parser {
public:
    Parser(Score& score, issue::FileDiagnostics& diagnostics) : score_(score), d_(diagnostics) {}

    void run(std::string_view text)
    {
        LineCursor lines(text);
        std::string_view line;
        while (lines.next(line))
            parseLine(lines.number(), trim(stripComment(line)));
        // The last block has no keyword after it to close it. This must come before finish, which
        // sorts the instruments, because closeBlock takes the open one from the back of the list.
        closeBlock();
        finish(std::max(lines.number(), 1));
    }

private:
    enum class Block { None, Instrument, Pattern };

    void parseLine(int line, std::string_view s)
    {
        if (s.empty())
            return;
        // Rows are taken out first and leave the open block as it is.
        if (std::isdigit(static_cast<unsigned char>(s[0])) && s.find('|') != std::string_view::npos) {
            parseRow(line, s);
            return;
        }
        const std::vector<std::string_view> t = tokens(s);
        const std::string_view key = t[0];
        // A true result means the line belonged to the instrument, even if its value was bad, so
        // the block stays open.
        if (block_ == Block::Instrument &&
            readInstrumentLine(d_, line, s, t, discard_ ? scratchInstrument_ : score_.instruments.back()))
            return;
        // Must run before the keyword acts: openInstrument and openPattern append to the lists
        // whose last entry is checked here.
        closeBlock();
        if (key == "title")
            score_.title = textValue(d_, line, s.substr(key.size()), 20, "title");
        else if (key == "frequencies")
            parseFrequencies(line, t);
        else if (key == "speed")
            score_.speed = intValue(line, t, 1, 31, "speed");
        else if (key == "bpm")
            score_.bpm = intValue(line, t, 32, 255, "bpm");
        else if (key == "channels")
            parseChannels(line, t);
        else if (key == "restart") {
            // The order list may still grow, so finish compares the two; the line is kept for its
            // message.
            restart_ = intValue(line, t, 0, kMaxOrders - 1, "restart");
            restartLine_ = line;
        } else if (key == "order")
            parseOrder(line, t);
        else if (key == "text")
            score_.texts.push_back(textValue(d_, line, s.substr(key.size()), 22, "text"));
        else if (key == "instrument")
            openInstrument(line, t);
        else if (key == "pattern")
            openPattern(line, t);
        else
            d_.error(line, "unknown keyword " + quote(key) + (block_ == Block::None ? "" : " here"));
    }

    // Returns low after an error, so the score keeps a value in range. After "channels 40" the
    // count is 1, and rows with more cells then raise errors too.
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
        // A pattern stores its cells as one flat list of rows times channels, so a new count would
        // misplace the cells already read.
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
            // Several order lines add up, and a name may repeat. Both lists grow together because
            // finish pairs them by index.
            orderNames_.push_back(std::string(t[i]));
            orderLines_.push_back(line);
        }
    }

    // ---- patterns ----

    void openPattern(int line, const std::vector<std::string_view>& t)
    {
        // No block is open after this error, so each row that follows is reported as outside a
        // pattern.
        if (t.size() != 2 || !isName(t[1])) {
            d_.error(line, "pattern needs one name (letters, digits, '_', '-' or '.')");
            return;
        }
        const std::string name(t[1]);
        if (patternIndex_.count(name)) {
            d_.error(line, "pattern " + quote(name) + " is already defined at line " +
                               std::to_string(score_.patterns[size_t(patternIndex_[name])].line));
            // The rows of the repeated pattern are still checked, but against the scratch copy, so
            // the first definition stays untouched.
            scratchPattern_ = Pattern{name, line, 0, {}};
            discard_ = true;
            block_ = Block::Pattern;
            return;
        }
        if (score_.patterns.size() >= size_t(kMaxPatterns)) {
            d_.error(line, "more than 256 patterns");
            return;
        }
        // Taken before push_back, so the size equals the position the new pattern will get: 0 for
        // the first.
        patternIndex_[name] = int(score_.patterns.size());
        score_.patterns.push_back(Pattern{name, line, 0, {}});
        block_ = Block::Pattern;
    }

    // On each return p.cells holds p.rows times the channel count, whatever errors were found, so
    // later rows land in their proper place.
    void parseRow(int line, std::string_view s)
    {
        if (block_ != Block::Pattern) {
            d_.error(line, "a row outside a pattern (start one with 'pattern NAME')");
            return;
        }
        Pattern& p = discard_ ? scratchPattern_ : score_.patterns.back();
        // parseLine has already seen a '|' in s, so bar is a real position.
        const size_t bar = s.find('|');
        const std::string_view number = trim(s.substr(0, bar));
        const auto row = parseInt(number);
        if (!row) {
            d_.error(line, "row number " + quote(number) + " is not a number");
            return;
        }
        // Must precede the resize below, which would otherwise take a negative or huge row count.
        if (*row < 0 || *row >= kMaxRows) {
            d_.error(line, "row " + std::string(number) + " is outside 0..255");
            return;
        }
        // With 2 rows read, a row numbered 5 sets p.rows to 5 and fills rows 2 to 4 with empty
        // cells. A number that goes back cuts the later rows off instead.
        if (*row != p.rows) {
            // Reported once; the following rows are counted on from this number.
            d_.error(line, "row " + std::string(number) + " where row " + std::to_string(p.rows) + " was expected");
            p.rows = *row;
            p.cells.resize(size_t(p.rows) * size_t(score_.channels));
        }
        std::vector<std::string_view> cells;
        std::string_view rest = s.substr(bar + 1);
        // With two channels, "00 | a | b |" gives the cells "a", "b" and an empty one after the
        // closing bar.
        for (;;) {
            const size_t next = rest.find('|');
            cells.push_back(trim(rest.substr(0, next)));
            if (next == std::string_view::npos)
                break;
            rest = rest.substr(next + 1);
        }
        // The closing bar is optional. The empty cell is dropped when it is one too many, so a
        // blank last channel still counts.
        if (cells.size() == size_t(score_.channels) + 1 && cells.back().empty())
            cells.pop_back();
        // Counted before the check, so a row with the wrong number of cells keeps its place,
        // filled with empty cells, and the next row number is still the expected one.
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
        // Past this point each field is checked by itself, so one cell can raise several errors
        // and still keep its good fields.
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
                // The instrument may be defined further down, so finish looks it up.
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
        // The key-off value of XM, one above the highest note, B-7 = 96.
        if (s == "===")
            return 97;
        // Two characters for each semitone. C-4 has k = 0 and gives 1 + 12 * 4 + 0 = 49; A#4 has k
        // = 10 and gives 59. Counting from 1 leaves 0 for an empty field.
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
        // The digits are decimal, unlike those of the effect column.
        const auto value = s.size() == 3 ? parseInt(s.substr(1)) : std::nullopt;
        // v00 gives 0x10 and v64 gives 0x50, so a volume of zero stays distinct from the 0 of an
        // empty field.
        if (value && s[0] == 'v' && *value >= 0 && *value <= 64)
            return uint8_t(0x10 + *value);
        // The value fills the low four bits below the base, hence the limit of 15: p08 gives 0xC8.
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
        // The length is tested first so that a short field is not indexed past its end; -1 then
        // leads to the error below.
        const int high = s.size() == 3 ? hexDigit(s[1]) : -1;
        const int low = s.size() == 3 ? hexDigit(s[2]) : -1;
        if (type < 0 || high < 0 || low < 0) {
            d_.error(line, where + "effect " + quote(s) + " must be a type 0-9/A-Z and two hex digits, or '...'");
            return;
        }
        // Effect X is a special case: its first digit selects what it does, and 1 and 2 are the
        // ones accepted.
        if (!isXmEffect(type) || (type == 33 && high != 1 && high != 2)) {
            d_.error(line, where + "effect " + quote(s) + " does nothing in an XM player");
            return;
        }
        // A0F gives type 10 and parameter 0 * 16 + 15 = 15.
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
        // Numbers must be unique, because the sort and the lookups in finish go by them; the
        // instruments may be defined in any order.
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
        // The label serves as the name until a 'name' line replaces it, and the number as the seed
        // until a 'seed' line does.
        in.label = t.size() == 3 ? std::string(t[2]) : "";
        in.name = in.label;
        in.seed = uint32_t(*n);
        score_.instruments.push_back(in);
        block_ = Block::Instrument;
    }

    void closeBlock()
    {
        // Must come first: with a discarded block, the back of the list is some earlier item, not
        // the one being closed.
        if (discard_) {
            discard_ = false;
            block_ = Block::None;
            return;
        }
        if (block_ == Block::Instrument)
            checkInstrument(d_, score_.instruments.back());
        if (block_ == Block::Pattern && score_.patterns.back().rows == 0)
            d_.error(score_.patterns.back().line, "pattern " + quote(score_.patterns.back().name) + " has no rows");
        block_ = Block::None;
    }

    // Checks what depends on the whole score. It runs once, after the last block is closed.
    void finish(int lastLine)
    {
        if (score_.title.empty())
            d_.error(1, "the score needs a 'title'");
        if (orderNames_.empty())
            d_.error(lastLine, "the score needs an 'order' list");
        // Index 256 is the first entry too many, so the message points at the line that holds it.
        if (orderNames_.size() > size_t(kMaxOrders))
            d_.error(orderLines_[size_t(kMaxOrders)], "the order list has more than 256 entries");
        std::vector<bool> played(score_.patterns.size(), false);
        for (size_t i = 0; i < orderNames_.size(); ++i) {
            const auto found = patternIndex_.find(orderNames_[i]);
            if (found == patternIndex_.end()) {
                d_.error(orderLines_[i], "order names pattern " + quote(orderNames_[i]) + ", which is not defined");
                // An undefined name adds nothing to score_.order, which can then be shorter than
                // orderNames_; the restart check below therefore counts the names.
                continue;
            }
            score_.order.push_back(found->second);
            played[size_t(found->second)] = true;
        }
        for (size_t p = 0; p < played.size(); ++p)
            if (!played[p])
                d_.warning(score_.patterns[p].line, "pattern " + quote(score_.patterns[p].name) + " is never played");
        // Positions count from 0, so with 3 entries restart 2 is the last one allowed. An empty
        // list has had its own error above.
        if (restart_ >= int(orderNames_.size()) && !orderNames_.empty())
            d_.error(restartLine_, "restart " + std::to_string(restart_) + " lies beyond the order list (" +
                                       std::to_string(orderNames_.size()) + " entries, counted from 0)");
        score_.restart = restart_;
        std::sort(score_.instruments.begin(), score_.instruments.end(),
                  [](const Instrument& a, const Instrument& b) { return a.number < b.number; });
        // After the sort the last instrument has the highest number. That number is what counts,
        // so gaps take up room too: highest 120 with 9 text lines makes 129, one too many.
        const int highest = score_.instruments.empty() ? 0 : score_.instruments.back().number;
        if (highest + int(score_.texts.size()) > kMaxInstruments)
            d_.error(lastLine, "instruments and text lines together exceed 128");
        // Each use in a cell has its own entry, so a missing instrument is reported for each cell
        // that names it.
        for (const auto& [number, line] : usedInstruments_)
            if (std::none_of(score_.instruments.begin(), score_.instruments.end(),
                             [n = number](const Instrument& in) { return in.number == n; }))
                d_.error(line, "instrument " + std::to_string(number) + " is not defined");
    }

    Score& score_;
    issue::FileDiagnostics& d_;
    Block block_ = Block::None;
    bool discard_ = false;  // the open block repeats a name; it is read and dropped
    Instrument scratchInstrument_;
    Pattern scratchPattern_;
    // Pattern name to its index in score_.patterns; repeated definitions are not entered.
    std::map<std::string, int> patternIndex_;
    std::vector<std::string> orderNames_;
    std::vector<int> orderLines_;
    std::vector<std::pair<int, int>> usedInstruments_;  // number, line
    int restart_ = 0;
    int restartLine_ = 1;
};

}  // namespace

// Compares the error count before and after, so errors already in diagnostics do not matter and
// warnings do not fail the score. On false, score still holds whatever was read.
bool parseScore(std::string_view text, Score& score, issue::FileDiagnostics& diagnostics)
{
    const int before = diagnostics.errorCount();
    Parser(score, diagnostics).run(text);
    return diagnostics.errorCount() == before;
}

}  // namespace quarnex::xmscore

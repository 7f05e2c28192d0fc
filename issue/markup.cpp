#include "issue/markup.h"

#include "issue/cp437.h"
#include "platform/text.h"

#include <array>
#include <cstdio>
#include <optional>

namespace quarnex::issue {
namespace {

struct Style {
    char colour = '1';
    char face = '1';
};

struct LineStyle {
    Style style;
    char marker = '0';
};

// Colour names in code order: each tint has a full, a dim (two thirds) and a dark (one half)
// brightness, so "red", "dimred", "darkred" are the codes 4, 5, 6.
constexpr std::array<std::string_view, 10> kTints = {
    "white", "red", "green", "blue", "yellow", "cyan", "magenta", "orange", "azure", "palegreen",
};
constexpr std::string_view kCodes = "123456789ABCDEFGHIJKLMNOPQRSTUV";

std::optional<char> colourCode(std::string_view word)
{
    if (word.size() == 1 && kCodes.find(word[0]) != std::string_view::npos)
        return word[0];
    if (word == "black")
        return 'V';
    int brightness = 0;
    if (word.starts_with("dim"))
        brightness = 1, word.remove_prefix(3);
    else if (word.starts_with("dark"))
        brightness = 2, word.remove_prefix(4);
    for (size_t tint = 0; tint < kTints.size(); ++tint)
        if (kTints[tint] == word)
            return kCodes[tint * 3 + brightness];
    return std::nullopt;
}

std::optional<char> ruleCode(std::string_view word)
{
    if (word == "rainbow")
        return '8';
    if (word.size() == 5 && word.starts_with("rule") && word[4] >= '0' && word[4] <= '8')
        return word[4];
    return std::nullopt;
}

std::string hex(char32_t c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(c));
    return buffer;
}

// Walks one source line byte by byte while counting columns in characters.
// Source line and column of each character of a paragraph joined from several source lines.
struct SourcePosition {
    int line = 0;
    int column = 0;
};

// What compileText makes of its text: a row of its own, a row cut at the page edge on purpose, or
// a paragraph to be wrapped.
enum class TextKind { Line, ClippedLine, Paragraph };

class LineReader {
public:
    LineReader(std::string_view line, const std::string& file, int lineNumber, Diagnostics& d,
               const std::vector<SourcePosition>* positions = nullptr)
        : line_(line), file_(file), lineNumber_(lineNumber), diagnostics_(d), positions_(positions)
    {
    }

    void error(int column, std::string message)
    {
        const SourcePosition at = position(column);
        diagnostics_.error(file_, at.line, at.column, std::move(message));
    }
    void warning(int column, std::string message)
    {
        const SourcePosition at = position(column);
        diagnostics_.warning(file_, at.line, at.column, std::move(message));
    }
    // Where a column of this (possibly joined) line came from.
    SourcePosition position(int column) const
    {
        if (!positions_ || positions_->empty())
            return {lineNumber_, column};
        const size_t i = std::min(size_t(std::max(column, 1) - 1), positions_->size() - 1);
        return (*positions_)[i];
    }

    // Applies the words of a style list (between its first byte `from` and `to`) to style and
    // marker; a marker pointer of null means rules are not allowed here.
    void applyStyles(size_t from, size_t to, int column, Style& style, char* marker)
    {
        size_t i = from;
        bool any = false;
        while (i < to) {
            while (i < to && (line_[i] == ' ' || line_[i] == ',')) {
                ++i;
                ++column;
            }
            if (i >= to)
                break;
            const size_t start = i;
            const int startColumn = column;
            while (i < to && line_[i] != ' ' && line_[i] != ',') {
                char32_t c = 0;
                const int length = decodeUtf8(line_, i, c);
                i += length > 0 ? length : 1;
                ++column;
            }
            const std::string_view word = line_.substr(start, i - start);
            any = true;
            if (word == "bold") {
                style.face = '1';
            } else if (word == "light") {
                style.face = '2';
            } else if (const auto code = colourCode(word)) {
                style.colour = *code;
            } else if (const auto rule = ruleCode(word)) {
                if (marker)
                    *marker = *rule;
                else
                    error(startColumn, "a rule belongs to a whole line; put '" + std::string(word) +
                                           "' in the line's [[...]]");
            } else {
                error(startColumn, "unknown style '" + std::string(word) + "'");
            }
        }
        if (!any)
            error(column, "empty style list");
    }

    // Compiles the text part of a line, starting at byte `from` and column `column`. A paragraph
    // keeps every character's colour and face for the wrapping that follows; a line is cut to
    // the page's width, with a warning unless it stands in a %clip block.
    void compileText(size_t from, int column, Style lineStyle, ArticleRow& row, TextKind kind = TextKind::Line,
                     std::vector<int>* columns = nullptr)
    {
        struct Open {
            Style style;
            int column;
        };
        std::vector<Open> spans;
        const int startColumn = column;
        Style style = lineStyle;
        TextRun run{row, columns, kind == TextKind::Paragraph};
        size_t i = from;
        while (i < line_.size()) {
            const char b = line_[i];
            if (b == '\\') {
                if (i + 1 < line_.size() && std::string_view("{}[\\").find(line_[i + 1]) != std::string_view::npos) {
                    i += 1;
                    column += 1;
                } else {
                    error(column, "unknown escape; write '\\\\' for a backslash");
                    i += 1;
                    column += 1;
                    continue;
                }
            } else if (b == '{') {
                const size_t colon = line_.find_first_of(":}", i + 1);
                if (colon == std::string_view::npos || line_[colon] != ':') {
                    error(column, "'{' needs a style list and ':' before its text, as in {red:text}; "
                                  "write '\\{' for a brace");
                    spans.clear();
                    break;
                }
                spans.push_back({style, column});
                applyStyles(i + 1, colon, column + 1, style, nullptr);
                column += int(countChars(i, colon + 1));
                i = colon + 1;
                continue;
            } else if (b == '}') {
                if (spans.empty()) {
                    error(column, "'}' without '{'; write '\\}' for a brace");
                } else {
                    style = spans.back().style;
                    spans.pop_back();
                }
                i += 1;
                column += 1;
                continue;
            }
            i += appendCharacter(i, column, style, run);
            column += 1;
        }
        if (!spans.empty())
            error(spans.back().column, run.paragraph ? "'{' is not closed in this paragraph" : "'{' is not closed on this line");
        if (!run.paragraph)
            finishLine(run, lineStyle, kind, startColumn);
    }

    // What compileText has made of a line so far.
    struct TextRun {
        ArticleRow& row;
        std::vector<int>* columns;  // each character's column, when asked for
        bool paragraph;
        int shown = 0;        // characters in the row
        int firstHidden = 0;  // the column of the first one past the page's width
    };

    // Adds the character at byte i (column `column`) to the row in style, or reports why it
    // cannot be shown. Returns its length in bytes (1 for a byte that is not UTF-8).
    size_t appendCharacter(size_t i, int column, const Style& style, TextRun& run)
    {
        char32_t c = 0;
        const int length = decodeUtf8(line_, i, c);
        if (length == 0) {
            error(column, "invalid UTF-8");
            return 1;
        }
        const auto code = unicodeToCp437(c);
        if (!code) {
            if (c < 0x20 || c == 0x7F)
                error(column, "control character " + hex(c) + " cannot be shown" + (c == '\t' ? "; use spaces" : ""));
            else
                error(column, "character " + hex(c) + " '" + std::string(line_.substr(i, length)) +
                                  "' has no code page 437 equivalent");
            return size_t(length);
        }
        run.row.text += char(*code);
        if (run.columns)
            run.columns->push_back(column);
        if (run.paragraph || run.shown < kColumns) {
            run.row.colour += style.colour;
            run.row.font += style.face;
        } else if (run.shown == kColumns) {
            run.firstHidden = column;
        }
        ++run.shown;
        return size_t(length);
    }

    // Cuts a line to the page's width (with a warning unless it is clipped on purpose) and
    // fills its colours and faces out to that width.
    void finishLine(const TextRun& run, Style lineStyle, TextKind kind, int startColumn)
    {
        if (run.shown > kColumns && kind != TextKind::ClippedLine)
            warning(run.firstHidden, "line is " + std::to_string(run.shown) + " characters long; only the first " +
                                         std::to_string(kColumns) + " are shown");
        run.row.colour.resize(kColumns, lineStyle.colour);
        run.row.font.resize(kColumns, lineStyle.face);
        if (run.row.text.starts_with(kEndLine))
            error(startColumn, "a line may not begin with \"<END>\": the compiler adds the END line itself");
    }

    size_t countChars(size_t from, size_t to) const
    {
        size_t count = 0;
        for (size_t i = from; i < to; ++i)
            if ((uint8_t(line_[i]) & 0xC0) != 0x80)
                ++count;
        return count;
    }

private:
    std::string_view line_;
    const std::string& file_;
    int lineNumber_;
    Diagnostics& diagnostics_;
    const std::vector<SourcePosition>* positions_;
};

// The plain start of a source line: its text with style openings and closings left out.
std::string plainStart(std::string_view line, size_t want)
{
    std::string out;
    size_t i = 0;
    while (i < line.size() && out.size() < want) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            out += line[i + 1];
            i += 2;
        } else if (line[i] == '{') {
            const size_t colon = line.find(':', i);
            if (colon == std::string_view::npos)
                break;
            i = colon + 1;
        } else if (line[i] == '}') {
            ++i;
        } else {
            out += line[i++];
        }
    }
    return out;
}

// The length of a list item's marker and the spaces after it at the start of `text` (after
// its indentation): "1. ", "2) ", "a) ", section numbers such as "4.12 ", "- ", "* ", and the
// bullets of code page 437. Zero when the text is no list item.
size_t itemMarker(std::string_view text)
{
    const auto digitsFrom = [&](size_t at) {
        size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        return end - at;
    };
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '*' || uint8_t(text[i]) == 0xFA || uint8_t(text[i]) == 0xF9 ||
                            uint8_t(text[i]) == 0xFE || uint8_t(text[i]) == 0x07)) {
        ++i;
    } else {
        const size_t number = digitsFrom(0);
        i = number;
        if (i == 0 && i < text.size() && text[i] >= 'a' && text[i] <= 'z')
            ++i;
        if (i == 0 || i > 3 || i >= text.size())
            return 0;
        bool section = false;
        while (number > 0 && text[i] == '.') {
            const size_t part = digitsFrom(i + 1);
            if (part == 0 || part > 3)
                break;
            i += 1 + part;
            section = true;
            if (i >= text.size())
                return 0;
        }
        if (text[i] == '.' || text[i] == ')')
            ++i;
        else if (!section)
            return 0;
    }
    if (i >= text.size() || text[i] != ' ')
        return 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i;
}

// Whether a source line begins a list item, so that it starts a paragraph of its own.
bool startsItem(std::string_view line)
{
    std::string start = plainStart(line, 24);
    const size_t indent = start.find_first_not_of(' ');
    if (indent == std::string::npos)
        return false;
    // The source is UTF-8; the bullets are multi-byte there.
    for (const std::string_view bullet : {"\xC2\xB7", "\xE2\x88\x99", "\xE2\x96\xA0"})
        if (std::string_view(start).substr(indent).starts_with(bullet))
            start.replace(indent, bullet.size(), "-");
    return itemMarker(std::string_view(start).substr(indent)) > 0;
}

// The source lines of one paragraph in %wrap mode and the style they start with.
struct Paragraph {
    std::vector<std::pair<std::string_view, int>> lines;  // text and line number
    LineStyle style;
};

// A paragraph's lines joined with single spaces, with the source position of each character.
std::string joinLines(const Paragraph& paragraph, std::vector<SourcePosition>& positions)
{
    std::string joined;
    for (const auto& [text, number] : paragraph.lines) {
        std::string_view part = text;
        int column = 1;
        if (!joined.empty()) {
            while (!part.empty() && part.front() == ' ')
                part.remove_prefix(1), ++column;
            joined += ' ';
            positions.push_back({number, column});
        }
        for (size_t i = 0; i < part.size(); ++i) {
            if ((uint8_t(part[i]) & 0xC0) != 0x80) {
                positions.push_back({number, column});
                ++column;
            }
            joined += part[i];
        }
    }
    return joined;
}

// Joins a paragraph's lines with single spaces and wraps it at word boundaries into rows of at
// most kColumns characters: the first row keeps its indentation, the others take the same
// indentation, or for a list item the column where the item's text begins. Every character
// keeps its colour and face, so a style run that spans a break goes on in the next row.
std::vector<ArticleRow> wrapParagraph(const Paragraph& paragraph, const std::string& file, Diagnostics& diagnostics)
{
    std::vector<SourcePosition> positions;
    const std::string joined = joinLines(paragraph, positions);
    LineReader reader(joined, file, paragraph.lines.front().second, diagnostics, &positions);
    ArticleRow all;
    std::vector<int> columns;
    reader.compileText(0, 1, paragraph.style.style, all, TextKind::Paragraph, &columns);

    const std::string& text = all.text;
    const size_t indent = std::min(text.find_first_not_of(' '), text.size());
    const size_t hanging = indent + itemMarker(std::string_view(text).substr(indent));
    std::vector<ArticleRow> rows;
    size_t start = 0;
    size_t prefix = 0;  // spaces put before a continued row
    while (true) {
        const size_t room = size_t(kColumns) - prefix;
        size_t end = text.size();
        size_t next = text.size();
        if (text.size() - start > room) {
            size_t cut = start + room;
            while (cut > start && text[cut] != ' ')
                --cut;
            if (cut <= std::max(start, rows.empty() ? indent : start)) {
                cut = start + room;  // a word longer than the row: cut it where the row ends
                next = cut;
            } else {
                next = cut;
                while (next < text.size() && text[next] == ' ')
                    ++next;
            }
            end = cut;
            while (end > start && text[end - 1] == ' ')
                --end;
        }
        ArticleRow row;
        row.marker = paragraph.style.marker;
        row.text.assign(prefix, ' ');
        row.colour.assign(prefix, paragraph.style.style.colour);
        row.font.assign(prefix, paragraph.style.style.face);
        row.text += text.substr(start, end - start);
        row.colour += all.colour.substr(start, end - start);
        row.font += all.font.substr(start, end - start);
        row.colour.resize(kColumns, paragraph.style.style.colour);
        row.font.resize(kColumns, paragraph.style.style.face);
        row.line = start < columns.size() ? reader.position(columns[start]).line : paragraph.lines.front().second;
        rows.push_back(std::move(row));
        if (next >= text.size())
            break;
        start = next;
        prefix = hanging;
    }
    return rows;
}

// Reads an article line by line: directives, %wrap paragraphs and single lines, each line's
// row pushed as it is made.
class ArticleParser {
public:
    ArticleParser(const std::string& fileName, Diagnostics& diagnostics)
        : fileName_(fileName), diagnostics_(diagnostics)
    {
        article_.file = fileName;
    }

    Article parse(std::string_view source)
    {
        LineCursor lines(withoutByteOrderMark(source));
        std::string_view line;
        while (lines.next(line))
            readLine(line, lines.number());
        flush();
        if (wrapping_)
            diagnostics_.error(fileName_, blockLine_, 1, "'%wrap' is not closed; end the paragraphs with '%end'");
        if (clipping_)
            diagnostics_.error(fileName_, blockLine_, 1, "'%clip' is not closed; end the cut lines with '%end'");
        article_.rows.push_back({std::string(kEndLine), std::string(kColumns, '1'), std::string(kColumns, '1'), '0', 0});
        return std::move(article_);
    }

private:
    void readLine(std::string_view line, int lineNumber)
    {
        LineReader reader(line, fileName_, lineNumber, diagnostics_);
        size_t textStart = 0;
        int textColumn = 1;
        LineStyle lineStyle = defaults_;
        if (line.starts_with("%%")) {
            textStart = 1;
            textColumn = 2;
        } else if (line.starts_with('%')) {
            readDirective(line, reader, lineNumber);
            return;
        }
        if (wrapping_ && !line.starts_with("[[")) {
            if (line.find_first_not_of(' ') == std::string_view::npos) {
                flush();
            } else {
                if (startsItem(line.substr(textStart)))
                    flush();
                if (paragraph_.lines.empty())
                    paragraph_.style = defaults_;
                paragraph_.lines.emplace_back(line.substr(textStart), lineNumber);
                return;
            }
        } else if (wrapping_) {
            flush();
        }
        if (line.starts_with("[[")) {
            const size_t close = line.find("]]", 2);
            if (close == std::string_view::npos) {
                reader.error(1, "'[[' needs a closing ']]'; write '\\[' for a bracket");
                return;
            }
            reader.applyStyles(2, close, 3, lineStyle.style, &lineStyle.marker);
            textStart = close + 2;
            textColumn = 1 + int(reader.countChars(0, textStart));
        }

        ArticleRow row;
        row.marker = lineStyle.marker;
        row.line = lineNumber;
        reader.compileText(textStart, textColumn, lineStyle.style, row, clipping_ ? TextKind::ClippedLine : TextKind::Line);
        push(std::move(row));
    }

    // A line that starts with '%' (but not "%%"): a comment or a directive.
    void readDirective(std::string_view line, LineReader& reader, int lineNumber)
    {
        const auto directive = [&](std::string_view word) {
            return line.starts_with(word) && (line.size() == word.size() || line[word.size()] == ' ');
        };
        if (line.size() == 1 || line[1] == ' ')
            return;  // comment
        if (directive("%style")) {
            flush();
            reader.applyStyles(6, line.size(), 7, defaults_.style, &defaults_.marker);
            return;
        }
        if (directive("%wrap") || directive("%clip")) {
            flush();
            const bool wrap = directive("%wrap");
            if (wrapping_ || clipping_)
                reader.error(1, std::string(wrap ? "'%wrap'" : "'%clip'") + " inside a '" +
                                    (wrapping_ ? "%wrap" : "%clip") + "' block; end the first with '%end'");
            wrapping_ = wrap;
            clipping_ = !wrap;
            blockLine_ = lineNumber;
            return;
        }
        if (directive("%end")) {
            flush();
            if (!wrapping_ && !clipping_)
                reader.error(1, "'%end' without '%wrap' or '%clip'");
            wrapping_ = false;
            clipping_ = false;
            return;
        }
        reader.error(2, "unknown directive; '%style' sets the default style, '%wrap' and '%end' enclose "
                        "paragraphs to be wrapped, '%clip' and '%end' lines cut at the page edge on purpose, "
                        "'% ' starts a comment and '%%' a line beginning with '%'");
    }

    void push(ArticleRow row)
    {
        if (article_.rows.size() == size_t(kMaxRows - 1) && !tooLong_) {
            diagnostics_.error(fileName_, row.line, 1,
                               "article has more than " + std::to_string(kMaxRows - 1) +
                                   " lines; with its END line it must fit in " + std::to_string(kMaxRows) + " rows");
            tooLong_ = true;
        }
        article_.rows.push_back(std::move(row));
    }

    // Wraps the paragraph gathered so far into rows.
    void flush()
    {
        if (paragraph_.lines.empty())
            return;
        for (ArticleRow& row : wrapParagraph(paragraph_, fileName_, diagnostics_)) {
            if (row.text.starts_with(kEndLine))
                diagnostics_.error(fileName_, row.line, 1,
                                   "a line may not begin with \"<END>\": the compiler adds the END line itself");
            push(std::move(row));
        }
        paragraph_.lines.clear();
    }

    const std::string& fileName_;
    Diagnostics& diagnostics_;
    Article article_;
    LineStyle defaults_;
    bool tooLong_ = false;
    bool wrapping_ = false;
    bool clipping_ = false;
    int blockLine_ = 0;  // where the open %wrap or %clip block began
    Paragraph paragraph_;
};

}  // namespace

Article parseArticle(std::string_view source, const std::string& fileName, Diagnostics& diagnostics)
{
    return ArticleParser(fileName, diagnostics).parse(source);
}

}  // namespace quarnex::issue

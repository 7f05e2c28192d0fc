/*
 * Compiles article source into rows of code page 437 text with a colour code and a face code for
 * each column. parseArticle sorts the lines into comments, directives and text, and gives each
 * line its own LineReader, which reads style lists and text. Styles nest in three layers: %style
 * changes the defaults for the lines below it, [[...]] changes a copy for its own line, and
 * {...:...} lasts until its brace closes. Errors go to diagnostics and parsing carries on, so a
 * caller must look there before using the article.
 */
#include "tools/issue/markup.h"

#include "tools/issue/cp437.h"
#include "tools/issue/lines.h"

#include <array>
#include <cstdio>
#include <optional>

namespace quarnex::issue {
namespace {

struct Style {
    char colour = '1';
    char face = '1';
};

// The marker stands apart from Style because it belongs to the whole row, and a span can change
// only colour and face.
struct LineStyle {
    Style style;
    char marker = '0';
};

// Colour names in code order: each tint has a full, a dim (two thirds) and a dark (one half)
// brightness, so "red", "dimred", "darkred" are the codes 4, 5, 6.
constexpr std::array<std::string_view, 10> kTints = {
    "white", "red", "green", "blue", "yellow", "cyan", "magenta", "orange", "azure", "palegreen",
};
// Indexed by tint * 3 + brightness, so the order of kTints fixes the codes: ten tints use '1' to
// 'U', and 'V' is left for black.
constexpr std::string_view kCodes = "123456789ABCDEFGHIJKLMNOPQRSTUV";

std::optional<char> colourCode(std::string_view word)
{
    // A single character is taken as the code itself, in capitals only: "A" is a code, "a" is not.
    if (word.size() == 1 && kCodes.find(word[0]) != std::string_view::npos)
        return word[0];
    if (word == "black")
        return 'V';
    int brightness = 0;
    // "dimred" becomes brightness 1 and "red", tint 1, so index 4 and code '5'. Black was handled
    // before this, so "dimblack" finds no tint and is refused.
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
    // "rainbow" is another name for "rule8". "rule0" gives the default marker, so a line can
    // switch off a rule set by %style.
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
class LineReader {
public:
    // The reader keeps references and a view, not copies, so the line, file name and diagnostics
    // must outlive it.
    LineReader(std::string_view line, const std::string& file, int lineNumber, Diagnostics& d)
        : line_(line), file_(file), lineNumber_(lineNumber), diagnostics_(d)
    {
    }

    void error(int column, std::string message) { diagnostics_.error(file_, lineNumber_, column, std::move(message)); }
    void warning(int column, std::string message) { diagnostics_.warning(file_, lineNumber_, column, std::move(message)); }

    // Applies the words of a style list (between its first byte `from` and `to`) to style and
    // marker; a marker pointer of null means rules are not allowed here.
    void applyStyles(size_t from, size_t to, int column, Style& style, char* marker)
    {
        size_t i = from;
        bool any = false;
        while (i < to) {
            // Spaces and commas separate words in any mixture, and each is one byte and one
            // column.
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
                // A character of several bytes is one column. A byte that does not decode is
                // stepped over alone, so the loop always moves on.
                i += length > 0 ? length : 1;
                ++column;
            }
            const std::string_view word = line_.substr(start, i - start);
            any = true;
            // Words apply from left to right and a later one wins: "red blue" is blue. An unknown
            // word is reported and the others still take effect.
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

    // Compiles the text part of a line, starting at byte `from` and column `column`.
    void compileText(size_t from, int column, Style lineStyle, ArticleRow& row)
    {
        // This holds the style to go back to, not the one the span sets, and the column of its '{'
        // for the message when it is never closed.
        struct Open {
            Style style;
            int column;
        };
        std::vector<Open> spans;
        const int startColumn = column;
        Style style = lineStyle;
        int shown = 0;
        int firstHidden = 0;
        size_t i = from;
        while (i < line_.size()) {
            const char b = line_[i];
            if (b == '\\') {
                // After a valid escape only the backslash is skipped and control falls through to
                // the decoding below, so the next character is plain text and opens or closes
                // nothing.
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
                // The search stops at a '}' as well, so "{red}" is caught here and does not borrow
                // a colon from later text.
                const size_t colon = line_.find_first_of(":}", i + 1);
                if (colon == std::string_view::npos || line_[colon] != ':') {
                    error(column, "'{' needs a style list and ':' before its text, as in {red:text}; "
                                  "write '\\{' for a brace");
                    // The rest of the line is dropped, so its closing braces are never seen;
                    // clearing the spans avoids a second error about them.
                    spans.clear();
                    break;
                }
                // The old style must be saved before applyStyles changes it.
                spans.push_back({style, column});
                applyStyles(i + 1, colon, column + 1, style, nullptr);
                column += int(countChars(i, colon + 1));
                i = colon + 1;
                continue;
            } else if (b == '}') {
                if (spans.empty()) {
                    error(column, "'}' without '{'; write '\\}' for a brace");
                } else {
                    // In "{red:a{light:b}c}" b is red and light, and c is red with the face it had
                    // before.
                    style = spans.back().style;
                    spans.pop_back();
                }
                i += 1;
                column += 1;
                continue;
            }
            char32_t c = 0;
            const int length = decodeUtf8(line_, i, c);
            if (length == 0) {
                error(column, "invalid UTF-8");
                i += 1;
                column += 1;
                continue;
            }
            const auto code = unicodeToCp437(c);
            if (!code) {
                if (c < 0x20 || c == 0x7F)
                    error(column, "control character " + hex(c) + " cannot be shown" +
                                      (c == '\t' ? "; use spaces" : ""));
                else
                    error(column, "character " + hex(c) + " '" + std::string(line_.substr(i, length)) +
                                      "' has no code page 437 equivalent");
            } else {
                // The text keeps every character, but colour and font stop at kColumns. Characters
                // refused above take no column on screen.
                row.text += char(*code);
                if (shown < kColumns) {
                    row.colour += style.colour;
                    row.font += style.face;
                } else if (shown == kColumns) {
                    firstHidden = column;
                }
                ++shown;
            }
            i += length;
            column += 1;
        }
        if (!spans.empty())
            error(spans.back().column, "'{' is not closed on this line");
        if (shown > kColumns)
            warning(firstHidden, "line is " + std::to_string(shown) + " characters long; only the first " +
                                     std::to_string(kColumns) + " are shown");
        // Both strings end up exactly kColumns long. The padding uses the line's own style, so a
        // span does not colour the empty space after the text.
        row.colour.resize(kColumns, lineStyle.colour);
        row.font.resize(kColumns, lineStyle.face);
        // The test is on the compiled text, so the marker is also found when escapes or spans
        // break it up in the source.
        if (row.text.starts_with(kEndLine))
            error(startColumn, "a line may not begin with \"<END>\": the compiler adds the END line itself");
    }

    size_t countChars(size_t from, size_t to) const
    {
        size_t count = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx and are passed over, so a two-byte
        // character counts once.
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
};

}  // namespace

Article parseArticle(std::string_view source, const std::string& fileName, Diagnostics& diagnostics)
{
    Article article;
    LineStyle defaults;
    bool tooLong = false;
    LineCursor lines(source);
    std::string_view line;
    while (lines.next(line)) {
        const int lineNumber = lines.number();
        LineReader reader(line, fileName, lineNumber, diagnostics);

        size_t textStart = 0;
        int textColumn = 1;
        LineStyle lineStyle = defaults;
        // This must come before the test for a single '%'. Starting at byte 1 keeps the second
        // sign, so "%%5" shows "%5".
        if (line.starts_with("%%")) {
            textStart = 1;
            textColumn = 2;
        } else if (line.starts_with('%')) {
            // Comments and directives make no row, so source line numbers and row numbers drift
            // apart.
            if (line.size() == 1 || line[1] == ' ')
                continue;  // comment
            // The word must end here, so "%styles" is an unknown directive.
            if (line.starts_with("%style") && (line.size() == 6 || line[6] == ' ')) {
                reader.applyStyles(6, line.size(), 7, defaults.style, &defaults.marker);
                continue;
            }
            reader.error(2, "unknown directive; '%style' sets the default style, '% ' starts a comment "
                            "and '%%' a line beginning with '%'");
            continue;
        } else if (line.starts_with("[[")) {
            const size_t close = line.find("]]", 2);
            if (close == std::string_view::npos) {
                reader.error(1, "'[[' needs a closing ']]'; write '\\[' for a bracket");
                continue;
            }
            reader.applyStyles(2, close, 3, lineStyle.style, &lineStyle.marker);
            textStart = close + 2;
            // In "[[red]]Hi" the brackets close at byte 5, so the text starts at byte 7, column 8.
            textColumn = 1 + int(reader.countChars(0, textStart));
        }

        ArticleRow row;
        row.marker = lineStyle.marker;
        reader.compileText(textStart, textColumn, lineStyle.style, row);
        // Tested before the push: with kMaxRows - 1 rows stored, one more would take the END
        // line's place. Later lines are still compiled, so their errors are shown too.
        if (article.rows.size() == size_t(kMaxRows - 1) && !tooLong) {
            reader.error(1, "article has more than " + std::to_string(kMaxRows - 1) +
                                " lines; with its END line it must fit in " + std::to_string(kMaxRows) + " rows");
            tooLong = true;
        }
        article.rows.push_back(std::move(row));
    }
    // The END row is added even for an empty source, so an article has at least one row.
    article.rows.push_back({std::string(kEndLine), std::string(kColumns, '1'), std::string(kColumns, '1'), '0'});
    return article;
}

}  // namespace quarnex::issue

/*
 * Builds article markup in one growing string, out_, to which the drawing methods add through
 * line(). Plain text becomes markup in styled(), which escapes it, so widths are measured and
 * padding is added before styling; braces and style words would otherwise count as columns.
 * table() first settles the column widths, then draws its rules and rows from those same widths so
 * that the borders meet.
 */
#include "tools/charts/writer.h"

#include "tools/charts/text.h"

#include <algorithm>

namespace quarnex::charts {
namespace {

constexpr std::string_view kBorder = "darkazure";

std::string repeat(std::string_view piece, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

}  // namespace

// Pass plain text: markup that is already styled would have its braces escaped. The style itself
// goes in unescaped.
std::string styled(std::string_view style, std::string_view text)
{
    if (style.empty())
        return escapeMarkup(text);
    return "{" + std::string(style) + ":" + escapeMarkup(text) + "}";
}

ArticleWriter::ArticleWriter(std::string_view madeFrom)
{
    // These two header lines bypass line(), so lineCount() leaves them out and is 1 after the
    // blank line.
    out_ = "% Made by tools/charts from " + std::string(madeFrom) + "; edit that, then run `make assets`.\n";
    out_ += "%style light white\n";
    blank();
}

void ArticleWriter::head(std::string_view title, std::string_view subtitle)
{
    line("[[rule8]]");
    const auto centred = [](std::string_view style, std::string_view text) {
        return std::string(size_t(std::max(0, (kPageColumns - displayWidth(text)) / 2)), ' ') + styled(style, text);
    };
    line(centred("bold yellow", title));
    line(centred("light dimwhite", subtitle));
    line("[[rule8]]");
    blank();
}

void ArticleWriter::heading(std::string_view text, std::string_view colour)
{
    line("  " + styled("bold " + std::string(colour), text));
    line(colour == "cyan" ? "[[rule2]]" : "[[rule4]]");
}

void ArticleWriter::paragraph(std::string_view text, std::string_view style)
{
    // Wrapping comes before styling, to 80 - 2 * 2 = 76 columns, and each line gets its own style
    // braces. Empty text writes no line.
    for (const std::string& l : wrapWords(text, kPageColumns - 2 * kIndent))
        line(std::string(kIndent, ' ') + styled(style, l));
}

void ArticleWriter::blank(int count)
{
    for (int i = 0; i < count; ++i)
        line("");
}

void ArticleWriter::line(std::string_view markup)
{
    out_ += markup;
    out_ += '\n';
    ++lines_;
}

void ArticleWriter::signature(std::string_view who)
{
    line("  " + styled("light dimwhite", who));
}

void ArticleWriter::closing()
{
    // The mark is 5 columns wide, and (80 - 5) / 2 rounds down to 37.
    line(std::string(37, ' ') + styled("yellow", "* * *"));
}

void ArticleWriter::table(std::vector<Column> columns, const std::vector<std::vector<Cell>>& rows,
                          const std::vector<size_t>& rulesBefore)
{
    // Every row needs at least as many cells as there are columns. A width set by the caller is a
    // minimum: a longest cell of 9 characters gives 11 with the padding, unless the column asks
    // for more.
    for (size_t c = 0; c < columns.size(); ++c) {
        int width = displayWidth(columns[c].head);
        for (const auto& row : rows)
            width = std::max(width, displayWidth(row[c].text));
        columns[c].width = std::max(columns[c].width, width + 2);
    }
    auto rule = [&](std::string_view left, std::string_view middle, std::string_view right) {
        std::string s(left);
        for (size_t c = 0; c < columns.size(); ++c) {
            s += repeat("─", columns[c].width);
            s += c + 1 < columns.size() ? middle : right;
        }
        line("  " + styled(kBorder, s));
    };
    auto row = [&](const std::vector<Cell>& cells) {
        std::string s = "  " + styled(kBorder, "│");
        for (size_t c = 0; c < columns.size(); ++c) {
            // Takes off the two padding spaces that are put back below, so each cell fills exactly
            // the width that rule() draws.
            const int inner = columns[c].width - 2;
            const std::string text = cells[c].right ? padLeft(cells[c].text, inner) : padRight(cells[c].text, inner);
            s += styled(cells[c].style, " " + text + " ") + styled(kBorder, "│");
        }
        line(s);
    };
    rule("┌", "┬", "┐");
    std::vector<Cell> head;
    for (const Column& c : columns)
        head.push_back({c.head, "bold yellow", c.right});
    row(head);
    rule("├", "┼", "┤");
    for (size_t r = 0; r < rows.size(); ++r) {
        // The numbers count body rows from 0, so 0 puts a second rule right under the head's, and
        // a number past the last row draws nothing.
        if (std::find(rulesBefore.begin(), rulesBefore.end(), r) != rulesBefore.end())
            rule("├", "┼", "┤");
        row(rows[r]);
    }
    rule("└", "┴", "┘");
}

}  // namespace quarnex::charts

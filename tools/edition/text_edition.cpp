// The text edition: each enabled article as the reader's characters in UTF-8, line for line,
// and an index with the title, menus, songs and credits.
#include "app/page_text.h"
#include "tools/edition/edition.h"

#include <cstdio>

namespace quarnex::edition {
namespace {

// This counts the indent too, so text indented by two has 76 columns left.
constexpr size_t kWrapColumn = 78;

// Words of text on lines of at most kWrapColumn characters after indent.
std::string wrapped(const std::string& text, const std::string& indent)
{
    std::string out, line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 is the space that would join the word: with an indent of 2 and a line of 70, a
        // word of 5 makes 78 and fits, while one of 6 starts a new line. An empty line takes a
        // word of any length, so an overlong word stands alone and is not split.
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > kWrapColumn) {
            out += indent + line + "\n";
            line.clear();
        }
        // Two spaces in a row give an empty word, which adds just its joining space, so the gap
        // survives inside a line and vanishes at the start of one.
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    if (!line.empty())
        out += indent + line + "\n";
    return out;
}

std::string entryLine(const MenuEntry& entry)
{
    std::string line = "  " + articleStem(entry.article) + "  " + entry.title;
    if (!entry.enabled)
        line += "  (not open in this issue)";
    return line + "\n";
}

std::string indexText(const Edition& edition)
{
    std::string out = edition.title + "\n" + std::string(edition.title.size(), '=') + "\n\n";
    for (const std::string& line : edition.introLines)
        if (!line.empty())
            out += "  " + line + "\n";
    for (const Menu& menu : edition.menus) {
        out += "\n" + menu.name + "\n";
        for (const MenuEntry& entry : menu.entries)
            out += entryLine(entry);
    }
    // This heading is printed even when there are no buttons; the songs and scroll text headings
    // go when their lists are empty.
    out += "\nButtons\n";
    for (const MenuEntry& entry : edition.buttons)
        out += entryLine(entry);
    if (!edition.songs.empty()) {
        out += "\nSongs\n";
        for (const std::string& song : edition.songs)
            out += "  " + song + "\n";
    }
    if (!edition.scrollParagraphs.empty()) {
        out += "\nScroll text\n";
        for (const std::string& paragraph : edition.scrollParagraphs)
            out += wrapped(paragraph, "  ");
    }
    return out;
}

}  // namespace

// The index and the file names both use this stem, so the number in an index line leads to its
// file: 7 gives "07", and the article is 07.txt.
std::string articleStem(int n)
{
    char stem[8];
    std::snprintf(stem, sizeof stem, "%02d", n);
    return stem;
}

std::string lineText(const Line& line)
{
    std::string text;
    // The length of text up to the last drawn cell, in bytes, since one character may take
    // several. Blanks are added as they come and the trailing ones cut at the end; a line with
    // nothing drawn gives an empty string.
    size_t kept = 0;
    for (const Cell& cell : line.cells) {
        if (isDrawn(cell)) {
            text += characterText(cell.code);
            kept = text.size();
        } else {
            text += ' ';
        }
    }
    text.resize(kept);
    return text;
}

std::vector<File> textEdition(const Edition& edition)
{
    std::vector<File> files{{"index.txt", indexText(edition)}};
    for (const Article& article : edition.articles) {
        std::string text;
        for (const Line& line : article.lines)
            text += lineText(line) + "\n";
        files.push_back({articleStem(article.number) + ".txt", std::move(text)});
    }
    return files;
}

}  // namespace quarnex::edition

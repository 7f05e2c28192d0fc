// The HTML edition: one stylesheet in the reader's colours, an index with the menus in their
// order, and one page per enabled article with every line in its colour, face and rule. Plain
// semantic HTML that reads in order without a script.
#include "app/page_text.h"
#include "tools/edition/edition.h"

#include <cstdio>

namespace quarnex::edition {
namespace {

// Both the name of the written file and the link in each page's head, so the two stay the same.
constexpr const char* kStylesheet = "quarnex.css";

// The mask keeps the result at six digits, so "#" plus the digits and the closing null fit the
// buffer: 0x0000FF gives "#0000ff".
std::string hex(uint32_t colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", unsigned(colour & 0xFFFFFF));
    return text;
}

// Double quotes are replaced too, because the result also goes into href attributes. Single quotes
// pass through, so attributes built from it must stay in double quotes.
std::string escaped(std::string_view text)
{
    std::string out;
    for (const char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += ch;
        }
    }
    return out;
}

// File names and links both come from here, so a link matches the file that htmlEdition writes.
std::string pageName(int article)
{
    return articleStem(article) + ".html";
}

// A horizontal band of colours, one per text column.
std::string columnGradient(const std::array<uint32_t, kColumns>& colours)
{
    // Each colour has a start and an end stop at the edges of its column, such as "0ch 1ch" and
    // then "1ch 2ch", so neighbouring colours meet sharply instead of blending. Each stop brings
    // its own leading comma, which also separates the first one from "to right".
    std::string stops;
    for (int c = 0; c < kColumns; ++c)
        stops += ", " + hex(colours[size_t(c)]) + " " + std::to_string(c) + "ch " + std::to_string(c + 1) + "ch";
    return "linear-gradient(to right" + stops + ")";
}

// CSS paints the first background layer on top, so the 1px centre has to be listed before the 3px
// edge band; the other way round the edge would cover it.
std::string ruleStyle(const Colours& colours, int style)
{
    // The rule's three rows: its centre row over the two darker edge rows.
    return ".r" + std::to_string(style) + " { background: " + columnGradient(colours.ruleCentre[size_t(style)]) +
           " left center / 80ch 1px no-repeat, " + columnGradient(colours.ruleEdge[size_t(style)]) +
           " left center / 80ch 3px no-repeat; }\n";
}

// The page's own elements borrow from the same colour table as the cells, indexed by face and then
// colour: body text, links and disabled entries use the light face, headings the bold one. Face
// and colour numbers start at 1, so slot 0 of either is not read.
std::string stylesheet(const Edition& edition)
{
    const Colours& colours = edition.colours;
    std::string css = "/* " + edition.title + ": the reader's colours on its black page. */\n";
    css += ":root { color-scheme: dark; }\n"
           "body { margin: 0 auto; padding: 1rem; max-width: 82ch; background: #000; color: " +
           hex(colours.text[2][1]) +
           "; font: 1rem/1.3 \"DejaVu Sans Mono\", \"Liberation Mono\", monospace; }\n"
           "a { color: " +
           hex(colours.text[2][16]) + "; }\n"
                                      "h1, h2 { font-size: 1rem; color: " +
           hex(colours.text[1][13]) + "; }\n"
                                      "pre { font: inherit; line-height: 1.15; margin: 1rem 0; overflow-x: auto; }\n"
                                      "nav ul, ul.menu { list-style: none; padding: 0; }\n"
                                      "nav li { display: inline; margin-right: 2ch; }\n"
                                      ".disabled { color: " +
           hex(colours.text[2][3]) + "; }\n"
                                     ".line { display: inline-block; width: 80ch; }\n"
                                     ".f1 { font-weight: bold; }\n"
                                     ".f2 { font-weight: normal; }\n";
    // Writes 2 * 31 = 62 rules, each for a pair of classes such as .f1.c5. lineHtml puts both
    // classes on a span, because the same colour index can look different in each face.
    for (int face = 1; face <= kFaces; ++face)
        for (int c = 1; c <= kColourIndices; ++c)
            css += ".f" + std::to_string(face) + ".c" + std::to_string(c) + " { color: " +
                   hex(colours.text[size_t(face)][size_t(c)]) + "; }\n";
    for (int style = 1; style <= kRuleStyles; ++style)
        css += ruleStyle(colours, style);
    return css;
}

// A run of cells in one face and colour; blanks between them join the run.
std::string lineHtml(const Line& line)
{
    // Blanks are held back until the next drawn cell shows where they belong: inside the run if
    // its face and colour match, between two spans if not. A red "A", a blank, a red "B" and a
    // blue "C" give one red span "A B" and a blue span "C".
    std::string out, run;
    int runFace = 0, runColour = 0;
    std::string blanks;
    // Does nothing for an empty run, so the first drawn cell can close the run before it without
    // leaving an empty span.
    auto closeRun = [&] {
        if (!run.empty())
            out += "<span class=\"f" + std::to_string(runFace) + " c" + std::to_string(runColour) + "\">" + run + "</span>";
        run.clear();
    };
    for (const Cell& cell : line.cells) {
        if (!isDrawn(cell)) {
            blanks += ' ';
            continue;
        }
        // The order matters: the old run is closed first, then the blanks go out unstyled, and
        // only then do the new face and colour replace those that closeRun reads.
        if (cell.face != runFace || cell.colour != runColour) {
            closeRun();
            out += blanks;
            runFace = cell.face;
            runColour = cell.colour;
        } else {
            run += blanks;
        }
        blanks.clear();
        run += escaped(characterText(cell.code));
    }
    closeRun();
    // Blanks still held here trail the last character, and a line without a rule drops them.
    if (line.rule == 0)
        return out;
    // A ruled line keeps its blanks: the rule shows through them, as in the reader.
    return "<span class=\"line r" + std::to_string(line.rule) + "\">" + out + blanks + "</span>";
}

// Leaves html and body open for the caller to close. The title is escaped, but extra goes in as it
// is and must already be markup.
std::string pageHead(const std::string& title, const std::string& extra)
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           escaped(title) + "</title>\n<link rel=\"stylesheet\" href=\"" + kStylesheet + "\">\n" + extra +
           "</head>\n<body>\n";
}

std::string articlePage(const Edition& edition, size_t index, const std::string& magazinePage)
{
    const Article& article = edition.articles[index];
    // Neighbours go by position in the article list, not by number, so the links follow the
    // reading order. The first article has no previous one and the last no next one.
    const Article* previous = index > 0 ? &edition.articles[index - 1] : nullptr;
    const Article* next = index + 1 < edition.articles.size() ? &edition.articles[index + 1] : nullptr;
    // The navigation is built once and placed both above and below the text; links holds the
    // matching entries for the page head.
    std::string links, nav = "<nav aria-label=\"Neighbouring articles\">\n<ul>\n";
    if (previous) {
        links += "<link rel=\"prev\" href=\"" + pageName(previous->number) + "\">\n";
        nav += "<li><a rel=\"prev\" href=\"" + pageName(previous->number) + "\">Previous: " + escaped(previous->title) +
               "</a></li>\n";
    }
    nav += "<li><a href=\"index.html\">Contents</a></li>\n";
    // Without a magazine page the item is left out. The number after #article= is the article's
    // own, not its position in the list.
    if (!magazinePage.empty())
        nav += "<li><a href=\"" + escaped(magazinePage) + "#article=" + std::to_string(article.number) +
               "\">In the magazine</a></li>\n";
    if (next) {
        links += "<link rel=\"next\" href=\"" + pageName(next->number) + "\">\n";
        nav += "<li><a rel=\"next\" href=\"" + pageName(next->number) + "\">Next: " + escaped(next->title) +
               "</a></li>\n";
    }
    nav += "</ul>\n</nav>\n";

    std::string html = pageHead(article.title + " - " + edition.title, links);
    html += "<header>\n<p><a href=\"index.html\">" + escaped(edition.title) + "</a></p>\n<h1>" +
            escaped(article.title) + "</h1>\n</header>\n" + nav + "<main>\n<pre class=\"page\">\n";
    // Inside pre the newline ends the row, so an empty line still takes up its place on the page.
    for (const Line& line : article.lines)
        html += lineHtml(line) + "\n";
    html += "</pre>\n</main>\n" + nav + "</body>\n</html>\n";
    return html;
}

std::string entryItem(const MenuEntry& entry)
{
    // A disabled entry stays in the list as plain text, since no page is written for it to link
    // to.
    if (!entry.enabled)
        return "<li class=\"disabled\">" + escaped(entry.title) + " (not open in this issue)</li>\n";
    return "<li><a href=\"" + pageName(entry.article) + "\">" + escaped(entry.title) + "</a></li>\n";
}

// Escapes the heading only; body must be finished markup, with its texts escaped by the caller.
std::string section(const std::string& heading, const std::string& body)
{
    return "<section>\n<h2>" + escaped(heading) + "</h2>\n" + body + "</section>\n";
}

std::string indexPage(const Edition& edition)
{
    std::string html = pageHead(edition.title, "");
    html += "<header>\n<h1>" + escaped(edition.title) + "</h1>\n</header>\n<main>\n<pre class=\"intro\">\n";
    for (const std::string& line : edition.introLines)
        html += escaped(line) + "\n";
    html += "</pre>\n";
    for (const Menu& menu : edition.menus) {
        std::string items;
        for (const MenuEntry& entry : menu.entries)
            items += entryItem(entry);
        html += section(menu.name, "<ul class=\"menu\">\n" + items + "</ul>\n");
    }
    std::string buttons;
    for (const MenuEntry& entry : edition.buttons)
        buttons += entryItem(entry);
    html += section("Buttons", "<ul class=\"menu\">\n" + buttons + "</ul>\n");
    // Songs and scroll text are optional: when empty, their heading is left out too, unlike the
    // menus and buttons above.
    if (!edition.songs.empty()) {
        std::string songs;
        for (const std::string& song : edition.songs)
            songs += "<li>" + escaped(song) + "</li>\n";
        html += section("Songs", "<ul>\n" + songs + "</ul>\n");
    }
    if (!edition.scrollParagraphs.empty()) {
        std::string paragraphs;
        for (const std::string& paragraph : edition.scrollParagraphs)
            paragraphs += "<p>" + escaped(paragraph) + "</p>\n";
        html += section("Scroll text", paragraphs);
    }
    html += "</main>\n</body>\n</html>\n";
    return html;
}

}  // namespace

std::vector<File> htmlEdition(const Edition& edition, const std::string& magazinePage)
{
    // The index and the stylesheet come first, then the articles in reading order. articlePage
    // gets the position rather than the article because it looks up the neighbours as well.
    std::vector<File> files{{"index.html", indexPage(edition)}, {kStylesheet, stylesheet(edition)}};
    for (size_t i = 0; i < edition.articles.size(); ++i)
        files.push_back({pageName(edition.articles[i].number), articlePage(edition, i, magazinePage)});
    return files;
}

}  // namespace quarnex::edition

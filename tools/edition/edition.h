// An issue as plain documents for archives, search and screen readers: the words the reader
// shows, cell by cell as its article loader unpacks them, in their colours, faces and rules,
// and written out as a static HTML edition or a UTF-8 text edition.
#pragma once

#include "issue/bundle.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quarnex::edition {

constexpr int kColumns = 80;
constexpr int kFaces = 2;
constexpr int kColourIndices = 31;
constexpr int kRuleStyles = 8;  // 1..7 solid, 8 the rainbow

// One character cell of a page line: the code-page-437 code (0 where the line has ended),
// the colour index 1..31 and the face (1 bold, 2 light, anything else leaves it undrawn).
struct Cell {
    uint8_t code = 0;
    uint8_t colour = 1;
    uint8_t face = 0;
};

// Whether the reader paints the cell's character: a drawable code in one of the two faces.
bool isDrawn(const Cell& cell);

struct Line {
    std::array<Cell, kColumns> cells{};
    int rule = 0;  // 0 none, 1..8 the rule style behind the line
};

struct Article {
    int number = 0;
    std::string title;  // as its menu entry or button names it, without the "> " lead
    std::vector<Line> lines;
};

struct MenuEntry {
    int article = 0;
    std::string title;
    bool enabled = false;
};

struct Menu {
    std::string name;
    std::vector<MenuEntry> entries;  // left column, then right column, as the reader shows them
};

// Packed 0xRRGGBB colours, taken from the reader's own tables.
struct Colours {
    // [face][colour index]: the colour most of the face's glyph pixels take in that index.
    std::array<std::array<uint32_t, kColourIndices + 1>, kFaces + 1> text{};
    // [style][column]: the rule's centre row and its two edge rows behind each column.
    std::array<std::array<uint32_t, kColumns>, kRuleStyles + 1> ruleCentre{};
    std::array<std::array<uint32_t, kColumns>, kRuleStyles + 1> ruleEdge{};
};

struct Edition {
    std::string title;
    std::vector<std::string> introLines;        // the intro's nine lines, empty ones kept
    std::vector<std::string> scrollParagraphs;  // the scroll text, split at its pauses
    std::vector<std::string> songs;             // the credits of the reader's songs
    std::array<Menu, 2> menus;                  // the charts menu, then the articles menu
    std::vector<MenuEntry> buttons;             // the articles opened by buttons (Rules, Help)
    std::vector<Article> articles;              // every enabled article, in reading order
    Colours colours;
};

// Unpacks the issue through the magazine's own start-up and article loader.
Edition readEdition(const IssueBundle& issue);

struct File {
    std::string name;
    std::string contents;
};

// index.html, quarnex.css and NN.html for every enabled article. With a magazine page (the web
// magazine's address, relative or not), each article links to itself there (#article=N).
std::vector<File> htmlEdition(const Edition& edition, const std::string& magazinePage = {});
// index.txt and NN.txt for every enabled article, in UTF-8 without colours.
std::vector<File> textEdition(const Edition& edition);

// The characters the reader shows on a line, in UTF-8, trailing blanks dropped.
std::string lineText(const Line& line);
// "NN" for article n.
std::string articleStem(int n);

}  // namespace quarnex::edition

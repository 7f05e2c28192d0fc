/*
 * Turns character codes into small pixel cells and lays them out as two palette images, a shaded
 * sheet with two faces and an enlarged font. Both images start from glyphShape, which tries line
 * drawing by arms, then filled patterns, accented letters and flipped glyphs, and last a plain
 * lookup in the text table. For the sheet, shadeCell turns each shape into palette indices once
 * per face; the enlarged font crops the bare shape and doubles it twice. The text table is parsed
 * on first use and only read afterwards.
 */
#include "tools/art/glyph_art.h"

#include "tools/art/glyph_art_table.h"
#include "tools/issue/cp437.h"

#include <map>
#include <string_view>
#include <vector>

namespace quarnex::art {
namespace {

// Art rows 0..8 land on cell rows 2..10 and art columns 0..6 on cell columns 1..7. That leaves
// column 8 for the widened bold stroke and rows 0 and 1 for marks over capitals.
constexpr int kArtWidth = 7;
constexpr int kArtRows = 9;
constexpr int kArtTop = 2;     // cell row of the art's first row
constexpr int kArtLeft = 1;    // cell column of the art's first column

using Art = std::array<std::array<bool, kArtWidth>, kArtRows>;

// Hand-drawn glyphs by Unicode character.
const std::map<char32_t, Art>& handArt()
{
    static const std::map<char32_t, Art> table = [] {
        std::map<char32_t, Art> glyphs;
        const std::string_view text = kGlyphArt;
        Art* current = nullptr;
        int row = 0;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string_view line = text.substr(start, end - start);
            start = end + 1;
            if (line.starts_with(':')) {
                char32_t c = 0;
                issue::decodeUtf8(line, 1, c);
                // Clearing the entry means that a character drawn twice keeps only its last
                // drawing. The pointer stays valid while more glyphs are added, because std::map
                // does not move its elements.
                current = &glyphs[c];
                *current = {};
                row = 0;
            } else if (current && !line.empty() && row < kArtRows) {
                // Short lines leave their missing columns off, and columns past the seventh are
                // ignored. An empty line does not advance row, so a blank row of the art needs at
                // least one character other than '#'.
                for (int x = 0; x < kArtWidth && x < int(line.size()); ++x)
                    (*current)[row][x] = line[x] == '#';
                ++row;
            }
        }
        return glyphs;
    }();
    return table;
}

// Only sets pixels and never clears one, so art can be laid over what the cell already holds. Rows
// outside the cell are dropped; columns need no test, since the last one is 1 + 6 = 7.
void placeArt(const Art& art, CellShape& cell, int top)
{
    for (int y = 0; y < kArtRows; ++y)
        for (int x = 0; x < kArtWidth; ++x)
            if (art[y][x] && top + y >= 0 && top + y < kCellHeight)
                cell[top + y][kArtLeft + x] = true;
}

// Accent marks, two rows each, above a letter.
enum Accent { kGrave, kAcute, kCircumflex, kDiaeresis, kRing, kTilde, kCedilla };

// Indexed by Accent, so the entries must stay in the order of the enum.
constexpr const char* kAccentRows[][2] = {
    {"..#....", "...#..."}, {"....#..", "...#..."}, {"...#...", "..#.#.."}, {"..#.#..", "......."},
    {"..###..", "..#.#.."}, {".##..#.", "#..##.."}, {"...#...", "..##..."},
};

// Rows are not clipped here, so top must lie in 0..10; composeAccented passes 0, 2 or 9.
void placeAccent(Accent accent, CellShape& cell, int top)
{
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < kArtWidth; ++x)
            if (kAccentRows[accent][y][x] == '#')
                cell[top + y][kArtLeft + x] = true;
}

// The base must have a drawing in the text table, because composeAccented fetches it with at(),
// which throws when the key is missing. The accented i codes use the dotless letter, so the mark
// does not meet a dot.
struct Composed {
    char32_t base;
    Accent accent;
};

// Accented letters of codes 128..165, built from a base letter and a mark.
const std::map<int, Composed> kComposed = {
    {0x80, {U'C', kCedilla}},    {0x81, {U'u', kDiaeresis}}, {0x82, {U'e', kAcute}},
    {0x83, {U'a', kCircumflex}}, {0x84, {U'a', kDiaeresis}}, {0x85, {U'a', kGrave}},
    {0x86, {U'a', kRing}},       {0x87, {U'c', kCedilla}},   {0x88, {U'e', kCircumflex}},
    {0x89, {U'e', kDiaeresis}},  {0x8A, {U'e', kGrave}},     {0x8B, {U'ı', kDiaeresis}},
    {0x8C, {U'ı', kCircumflex}}, {0x8D, {U'ı', kGrave}},     {0x8E, {U'A', kDiaeresis}},
    {0x8F, {U'A', kRing}},       {0x90, {U'E', kAcute}},     {0x93, {U'o', kCircumflex}},
    {0x94, {U'o', kDiaeresis}},  {0x95, {U'o', kGrave}},     {0x96, {U'u', kCircumflex}},
    {0x97, {U'u', kGrave}},      {0x98, {U'y', kDiaeresis}}, {0x99, {U'O', kDiaeresis}},
    {0x9A, {U'U', kDiaeresis}},  {0xA0, {U'a', kAcute}},     {0xA1, {U'ı', kAcute}},
    {0xA2, {U'o', kAcute}},      {0xA3, {U'u', kAcute}},     {0xA4, {U'n', kTilde}},
    {0xA5, {U'N', kTilde}},
};

bool composeAccented(int code, CellShape& cell)
{
    const auto it = kComposed.find(code);
    if (it == kComposed.end())
        return false;
    const auto& [base, accent] = it->second;
    placeArt(handArt().at(base), cell, kArtTop);
    // A capital gets its mark in cell rows 0 and 1, above its art. Any other letter gets it in
    // rows 2 and 3, the first two rows of its own art, which must be blank there for the mark to
    // stand clear.
    const bool capital = base >= U'A' && base <= U'Z';
    if (accent == kCedilla)
        placeAccent(accent, cell, kArtTop + 7);
    else
        placeAccent(accent, cell, capital ? 0 : kArtTop);
    return true;
}

// Box-drawing arms of codes 0xB3..0xDA: weight (0 none, 1 single, 2 double) up, down, left, right.
struct Arms {
    // For example 0xB5 is {1, 1, 2, 0}: a single line from top to bottom with a double arm to the
    // left.
    int up, down, left, right;
};

const std::map<int, Arms> kBoxArms = {
    {0xB3, {1, 1, 0, 0}}, {0xB4, {1, 1, 1, 0}}, {0xB5, {1, 1, 2, 0}}, {0xB6, {2, 2, 1, 0}},
    {0xB7, {0, 2, 1, 0}}, {0xB8, {0, 1, 2, 0}}, {0xB9, {2, 2, 2, 0}}, {0xBA, {2, 2, 0, 0}},
    {0xBB, {0, 2, 2, 0}}, {0xBC, {2, 0, 2, 0}}, {0xBD, {2, 0, 1, 0}}, {0xBE, {1, 0, 2, 0}},
    {0xBF, {0, 1, 1, 0}}, {0xC0, {1, 0, 0, 1}}, {0xC1, {1, 0, 1, 1}}, {0xC2, {0, 1, 1, 1}},
    {0xC3, {1, 1, 0, 1}}, {0xC4, {0, 0, 1, 1}}, {0xC5, {1, 1, 1, 1}}, {0xC6, {1, 1, 0, 2}},
    {0xC7, {2, 2, 0, 1}}, {0xC8, {2, 0, 0, 2}}, {0xC9, {0, 2, 0, 2}}, {0xCA, {2, 0, 2, 2}},
    {0xCB, {0, 2, 2, 2}}, {0xCC, {2, 2, 0, 2}}, {0xCD, {0, 0, 2, 2}}, {0xCE, {2, 2, 2, 2}},
    {0xCF, {1, 0, 2, 2}}, {0xD0, {2, 0, 1, 1}}, {0xD1, {0, 1, 2, 2}}, {0xD2, {0, 2, 1, 1}},
    {0xD3, {2, 0, 0, 1}}, {0xD4, {1, 0, 0, 2}}, {0xD5, {0, 1, 0, 2}}, {0xD6, {0, 2, 0, 1}},
    {0xD7, {2, 2, 1, 1}}, {0xD8, {1, 1, 2, 2}}, {0xD9, {1, 0, 1, 0}}, {0xDA, {0, 1, 0, 1}},
};

// Line positions: single lines run through the centre, double lines one pixel either side.
constexpr int kMidX = 4, kMidY = 5;
constexpr int kLast = kCellWidth - 1, kBottom = kCellHeight - 1;

void vertical(CellShape& cell, int x, int y0, int y1)
{
    for (int y = y0; y <= y1; ++y)
        cell[y][x] = true;
}

void horizontal(CellShape& cell, int y, int x0, int x1)
{
    for (int x = x0; x <= x1; ++x)
        cell[y][x] = true;
}

// Each arm runs from the cell edge to the line it meets: a double track stops at the first
// line of a side arm on its own side, else turns the corner at the far line.
void drawBox(const Arms& a, CellShape& cell)
{
    // Outer lines of the crossing: rows 4 and 6 when a side arm is double, otherwise row 5 for
    // both. Columns follow the same rule with 3 and 5, or 4.
    const int topLine = (a.left == 2 || a.right == 2) ? kMidY - 1 : kMidY;
    const int bottomLine = (a.left == 2 || a.right == 2) ? kMidY + 1 : kMidY;
    const int leftLine = (a.up == 2 || a.down == 2) ? kMidX - 1 : kMidX;
    const int rightLine = (a.up == 2 || a.down == 2) ? kMidX + 1 : kMidX;
    // Offset from the centre to one line of an arm, where first means the upper or left line: -1
    // or 1 for a double arm, 0 for a single one.
    const auto lineOf = [](int weight, bool first) { return weight == 2 ? (first ? -1 : 1) : 0; };

    // With an arm opposite, a single line crosses the whole cell. Without one it stops at the near
    // line of a bar that passes straight through, but runs to the far line of a corner: 0xCF {1,
    // 0, 2, 2} ends at row 4, 0xBE {1, 0, 2, 0} at row 6.
    if (a.up == 1)
        vertical(cell, kMidX, 0, a.down ? kBottom : (a.left && a.right ? topLine : bottomLine));
    if (a.down == 1)
        vertical(cell, kMidX, a.up ? 0 : (a.left && a.right ? bottomLine : topLine), kBottom);
    if (a.left == 1)
        horizontal(cell, kMidY, 0, a.right ? kLast : (a.up && a.down ? leftLine : rightLine));
    if (a.right == 1)
        horizontal(cell, kMidY, a.left ? 0 : (a.up && a.down ? rightLine : leftLine), kLast);

    // Each track looks at the side arm it faces. In 0xBC {2, 0, 2, 0} the left track meets the
    // upper line of the left arm and ends at row 4, while the right track has no arm beside it and
    // goes on to row 6, closing the outer corner.
    if (a.up == 2) {
        vertical(cell, kMidX - 1, 0, a.left ? kMidY + lineOf(a.left, true) : a.down == 2 ? kBottom : bottomLine);
        vertical(cell, kMidX + 1, 0, a.right ? kMidY + lineOf(a.right, true) : a.down == 2 ? kBottom : bottomLine);
    }
    // The same from below: in 0xC9 {0, 2, 0, 2} the left track starts at row 4 and the right one
    // at row 6, giving an outer corner at column 3 and an inner one at column 5.
    if (a.down == 2) {
        vertical(cell, kMidX - 1, a.left ? kMidY + lineOf(a.left, false) : a.up == 2 ? 0 : topLine, kBottom);
        vertical(cell, kMidX + 1, a.right ? kMidY + lineOf(a.right, false) : a.up == 2 ? 0 : topLine, kBottom);
    }
    // The upper line depends on the up arm and the lower line on the down arm. In 0xCE, with four
    // double arms, the lines from the left end at column 3 and those from the right begin at
    // column 5, so the middle stays open.
    if (a.left == 2) {
        horizontal(cell, kMidY - 1, 0, a.up ? kMidX + lineOf(a.up, true) : a.right == 2 ? kLast : rightLine);
        horizontal(cell, kMidY + 1, 0, a.down ? kMidX + lineOf(a.down, true) : a.right == 2 ? kLast : rightLine);
    }
    if (a.right == 2) {
        horizontal(cell, kMidY - 1, a.up ? kMidX + lineOf(a.up, false) : a.left == 2 ? 0 : leftLine, kLast);
        horizontal(cell, kMidY + 1, a.down ? kMidX + lineOf(a.down, false) : a.left == 2 ? 0 : leftLine, kLast);
    }
}

// Blocks, shades and other cell-filling shapes; true when code is one of them.
bool drawBlock(int code, CellShape& cell)
{
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x) {
            bool on = false;
            switch (code) {
            // Lights x 0, 4 and 8 in even rows and x 2 and 6 in odd rows; 0xB2 is the exact
            // complement.
            case 0xB0: on = (x + 2 * y) % 4 == 0; break;
            case 0xB1: on = (x + y) % 2 == 0; break;
            case 0xB2: on = (x + 2 * y) % 4 != 0; break;
            case 0xDB: on = true; break;
            case 0xDC: on = y >= kCellHeight / 2; break;
            // Nine columns do not halve evenly: this code takes columns 0..4 and 0xDE takes 5..8,
            // so together they fill the cell without overlap.
            case 0xDD: on = x <= kMidX; break;
            case 0xDE: on = x > kMidX; break;
            case 0xDF: on = y < kCellHeight / 2; break;
            case 0xFE: on = x >= 2 && x <= 6 && y >= 4 && y <= 8; break;
            // The stem of 0xF4 reaches the bottom edge and that of 0xF5 starts at the top edge,
            // both in column 4, so the two join when stacked.
            case 0xF4: on = (x == kMidX && y >= 2) || (y == 1 && x >= kMidX && x <= kMidX + 2) || (x == kMidX + 3 && y == 2); break;
            case 0xF5: on = (x == kMidX && y <= 9) || (y == 10 && x <= kMidX && x >= kMidX - 2) || (x == kMidX - 3 && y == 9); break;
            // Reached at the first pixel, before anything is written, so the cell is still empty
            // for the next drawer.
            default: return false;
            }
            cell[y][x] = on;
        }
    return true;
}

// Codes whose art is another glyph turned upside down.
bool drawFlipped(int code, CellShape& cell)
{
    char32_t base = 0;
    if (code == 0xA8)
        base = U'?';
    else if (code == 0xAD)
        base = U'!';
    else
        return false;
    // The scratch cell is needed because rows trade places: cell row 2 takes row 8 and row 8 takes
    // row 2. Art rows 7 and 8 are not carried over.
    CellShape upright{};
    placeArt(handArt().at(base), upright, kArtTop);
    for (int y = kArtTop; y <= kArtTop + 6; ++y)
        cell[y] = upright[2 * kArtTop + 6 - y];
    return true;
}

// Palette of the glyph sheet: black, three dark shadow greys, then a ramp of glyph greys.
constexpr std::array<std::array<uint8_t, 3>, 12> kGreys = {{
    {0, 0, 0},       {36, 34, 40},    {60, 58, 66},    {84, 82, 90},
    {108, 106, 114}, {132, 130, 138}, {150, 148, 156}, {168, 166, 174},
    {182, 180, 188}, {196, 194, 196}, {214, 212, 218}, {236, 234, 240},
}};

// Must cover the codes of kBoxArms and drawBlock. Otherwise shadeCell would widen and shadow them,
// and they would no longer join evenly with neighbouring cells.
bool isLineArt(int code)
{
    return (code >= 0xB0 && code <= 0xDF) || code == 0xFE || code == 0xF4 || code == 0xF5;
}

// One face of a glyph as palette indices: the light face as drawn, the bold face one pixel
// wider; a row gradient on the strokes and a dark shadow down and to the right.
std::array<std::array<uint8_t, kCellWidth>, kCellHeight> shadeCell(int code, bool bold)
{
    const CellShape shape = glyphShape(code);
    CellShape core = shape;
    const bool lineArt = isLineArt(code);
    // Reads shape while writing core, which widens each stroke by exactly one pixel. Reading core
    // would smear the stroke to the right edge.
    if (bold && !lineArt)
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 1; x < kCellWidth; ++x)
                core[y][x] = core[y][x] || shape[y][x - 1];
    std::array<std::array<uint8_t, kCellWidth>, kCellHeight> cell{};
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x) {
            // Ink drops one level every three rows: bold runs from 11 in rows 0..2 to 8 in rows
            // 9..11, light from 10 to 7. Line art is flat, so stacked cells show no step. Ink is
            // tested first, so a shadow never covers a stroke.
            if (core[y][x])
                cell[y][x] = uint8_t(lineArt ? (bold ? 10 : 8) : bold ? 11 - y / 3 : 10 - y / 3);
            else if (!lineArt && x > 0 && y > 0 && core[y - 1][x - 1])
                cell[y][x] = bold ? 3 : 2;
        }
    return cell;
}

}  // namespace

CellShape glyphShape(int code)
{
    CellShape cell{};
    // Also turns away values outside a byte, so the cast to uint8_t below loses nothing.
    if (code <= 32 || code >= 255)
        return cell;
    if (const auto arms = kBoxArms.find(code); arms != kBoxArms.end()) {
        drawBox(arms->second, cell);
        return cell;
    }
    // A drawer that returns false has left the cell untouched, and the chain stops at the first
    // one that accepts the code.
    if (drawBlock(code, cell) || composeAccented(code, cell) || drawFlipped(code, cell))
        return cell;
    const auto& art = handArt();
    if (const auto it = art.find(issue::cp437ToUnicode(uint8_t(code))); it != art.end())
        placeArt(it->second, cell, kArtTop);
    return cell;
}

issue::PaletteImage makeGlyphSheet()
{
    issue::PaletteImage sheet;
    sheet.width = 2048;
    sheet.height = 28;
    sheet.pixels.assign(size_t(sheet.width) * sheet.height, 0);
    for (size_t i = 0; i < kGreys.size(); ++i)
        for (int c = 0; c < 3; ++c)
            sheet.palette[3 * i + c] = kGreys[i][c];
    for (int code = 33; code < 255; ++code)
        for (int face = 1; face <= 2; ++face) {
            const auto cell = shadeCell(code, face == 1);
            const int row0 = face == 1 ? 0 : 14;
            // Slots count from code 32, whose own slot stays blank. Code 33 starts at column 10
            // and code 254 at column 1999, ending at 2007, inside the sheet.
            const int column0 = (code - 32) * kCellWidth + 1;
            for (int y = 0; y < kCellHeight; ++y)
                for (int x = 0; x < kCellWidth; ++x)
                    sheet.pixels[size_t(row0 + y) * sheet.width + column0 + x] = cell[y][x];
        }
    return sheet;
}

issue::PaletteImage makeBigFont()
{
    constexpr int kSide = 32;
    issue::PaletteImage font;
    font.width = 59 * kSide;
    font.height = kSide;
    font.pixels.assign(size_t(font.width) * font.height, 0);
    for (int c = 0; c < 3; ++c)
        font.palette[3 * 255 + c] = 255;
    // Rows 2..9 of the cell (capitals plus one row of descender), eight rows of seven pixels,
    // doubled twice with edge smoothing to 28 x 32, then thickened by one pixel.
    for (int code = 33; code <= 90; ++code) {
        const CellShape shape = glyphShape(code);
        std::vector<std::vector<bool>> image(8, std::vector<bool>(kArtWidth));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < kArtWidth; ++x)
                image[y][x] = shape[kArtTop + y][kArtLeft + x];
        for (int pass = 0; pass < 2; ++pass) {
            const int h = int(image.size()), w = int(image[0].size());
            // Neighbours beyond the border count as off, so strokes at the edge of the crop follow
            // the same smoothing rule.
            const auto at = [&](int y, int x) { return y >= 0 && y < h && x >= 0 && x < w && image[y][x]; };
            std::vector<std::vector<bool>> doubled(2 * h, std::vector<bool>(2 * w));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // The names a, b, c and d stand for the pixels above, right, left and below. A
                    // quarter takes the value of its two adjoining neighbours when they agree and
                    // each differs from the one opposite. With p off, a and c on, b and d off,
                    // only the upper left quarter lights, filling the step of a diagonal.
                    const bool p = image[y][x], a = at(y - 1, x), b = at(y, x + 1), c = at(y, x - 1), d = at(y + 1, x);
                    doubled[2 * y][2 * x] = (c == a && c != d && a != b) ? a : p;
                    doubled[2 * y][2 * x + 1] = (a == b && a != c && b != d) ? b : p;
                    doubled[2 * y + 1][2 * x] = (d == c && d != b && c != a) ? c : p;
                    doubled[2 * y + 1][2 * x + 1] = (b == d && b != a && d != c) ? d : p;
                }
            // Replaced only after the full pass, because at reads the old image. The size grows
            // from 8 x 7 to 16 x 14 and then 32 x 28, in rows by columns.
            image = std::move(doubled);
        }
        // The 28 columns sit in a 32-pixel slot with two blank columns on either side.
        const int left = (code - 32) * kSide + 2;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < 28; ++x)
                if (image[y][x] || (x > 0 && image[y][x - 1]))
                    font.pixels[size_t(y) * font.width + left + x] = 255;
    }
    return font;
}

}  // namespace quarnex::art

// The shipped art as the magazine compiles it in: a text font whose two faces keep their
// shapes, an intro font with even strokes, and skins laid out where the reader draws, with
// button labels that read in every state of the button.
#include "issue/bundle.h"
#include "issue/skin_geometry.h"
#include "tools/art/skin_source.h"
#include "tests/files.h"
#include "tools/skinpaint/paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace quarnex {
namespace {

// Size of one glyph cell in the text sheet. Neighbouring cells touch, so a glyph's side gaps are
// part of its own nine columns.
constexpr int kCellW = 9, kCellH = 12;
constexpr int kFirstInk = 4;  // sheet values 1..3 are shadow greys

using Mask = std::array<std::array<bool, kCellW>, kCellH>;

// Reads one pixel of a text glyph. The bold face starts at sheet row 0 and the light face at row
// 14; cells follow each other from code 32, after one spare column. 'A' (65) therefore starts at
// column 33 * 9 + 1 = 298. Nothing is range-checked, so the code must be at least 32 and x and y
// must lie inside the cell.
int sheetValue(int code, bool bold, int x, int y)
{
    const ImageAsset& sheet = shippedIssue().glyphSheet;
    return sheet.pixels[((bold ? 0 : 14) + y) * sheet.width + (code - 32) * kCellW + 1 + x];
}

// Reduces a cell to ink or background, with the shadow greys counted as background. The shape
// tests below work on this mask, so a change of shading within the ink values does not affect
// them.
Mask inkOf(int code, bool bold)
{
    Mask mask{};
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x)
            mask[size_t(y)][size_t(x)] = sheetValue(code, bold, x, y) >= kFirstInk;
    return mask;
}

bool any(const Mask& mask)
{
    for (const auto& row : mask)
        for (bool on : row)
            if (on)
                return true;
    return false;
}

// Background regions that do not reach the cell's edge: the counters.
int enclosedRegions(const Mask& ink)
{
    // A one-pixel blank border surrounds the cell. It joins all background that touches the cell's
    // edge into a single region, which the scan meets first at (0, 0).
    constexpr int W = kCellW + 2, H = kCellH + 2;
    std::array<std::array<int, W>, H> label{};
    // Takes bordered coordinates, so glyph pixel (0, 0) is (1, 1) here. The border tests come
    // first and keep the mask from being indexed out of range.
    const auto free = [&](int x, int y) { return x < 1 || x > kCellW || y < 1 || y > kCellH || !ink[size_t(y - 1)][size_t(x - 1)]; };
    int regions = 0;
    for (int sy = 0; sy < H; ++sy)
        for (int sx = 0; sx < W; ++sx) {
            if (label[size_t(sy)][size_t(sx)] || !free(sx, sy))
                continue;
            ++regions;
            std::vector<std::pair<int, int>> stack = {{sx, sy}};
            // Labelled when pushed, not when popped, so no pixel enters the stack twice.
            label[size_t(sy)][size_t(sx)] = regions;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                // Background spreads in four directions only. Ink that touches diagonally counts
                // as joined, so a diagonal step here would leak through a closed outline and lose
                // the counter.
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && nx < W && ny >= 0 && ny < H && !label[size_t(ny)][size_t(nx)] && free(nx, ny)) {
                        label[size_t(ny)][size_t(nx)] = regions;
                        stack.push_back({nx, ny});
                    }
                }
            }
        }
    return regions - 1;  // the first region is the outside, reached from the corner
}

// Pieces of ink, touching diagonally counts as touching.
int inkPieces(const Mask& ink)
{
    // Flood fill over the ink itself. It needs no border, because pieces at the cell's edge count
    // like the others; a blank cell gives 0.
    Mask seen{};
    int pieces = 0;
    for (int sy = 0; sy < kCellH; ++sy)
        for (int sx = 0; sx < kCellW; ++sx) {
            if (!ink[size_t(sy)][size_t(sx)] || seen[size_t(sy)][size_t(sx)])
                continue;
            ++pieces;
            std::vector<std::pair<int, int>> stack = {{sx, sy}};
            seen[size_t(sy)][size_t(sx)] = true;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                // All eight neighbours are tried. The centre, dx = dy = 0, is already marked as
                // seen and drops out without a special case.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && nx < kCellW && ny >= 0 && ny < kCellH && ink[size_t(ny)][size_t(nx)] &&
                            !seen[size_t(ny)][size_t(nx)]) {
                            seen[size_t(ny)][size_t(nx)] = true;
                            stack.push_back({nx, ny});
                        }
                    }
            }
        }
    return pieces;
}

bool isLineArt(int code)
{
    return (code >= 0xB0 && code <= 0xDF) || code == 0xF4 || code == 0xF5 || code == 0xFE;
}

TEST(TextFont, EveryCodeHasAGlyphInBothFacesAndTheSheetKeepsItsFormat)
{
    const ImageAsset& sheet = shippedIssue().glyphSheet;
    // Codes 32 and 255 are left out here because both must be blank, which the row checks below
    // confirm.
    for (int code = 33; code <= 254; ++code) {
        EXPECT_TRUE(any(inkOf(code, true))) << "bold " << code;
        EXPECT_TRUE(any(inkOf(code, false))) << "light " << code;
    }
    // Two faces of 14 rows each. This also covers the two rows under each 12-row cell, which the
    // masks never look at.
    for (int y = 0; y < 28; ++y) {
        const uint8_t* row = sheet.pixels + y * sheet.width;
        // The spare column that gives the + 1 in sheetValue.
        EXPECT_EQ(row[0], 0);
        for (int x = 1; x <= 9; ++x)
            EXPECT_EQ(row[x], 0) << "space";
        // Starts at column 223 * 9 + 1 = 2008. Code 255 takes 2008 to 2016, and the remaining
        // columns up to 2047 belong to no glyph.
        for (int x = (255 - 32) * kCellW + 1; x < 2048; ++x)
            EXPECT_EQ(row[x], 0) << "code 255 and the unused columns";
        // Values 4 to 11 are the ink and 1 to 3 the shadow, so anything above 11 is outside the
        // sheet's format.
        for (int x = 0; x < 2048; ++x)
            EXPECT_LE(row[x], 11);
    }
}

TEST(TextFont, BoldIsDrawnForEveryGlyphButTheLineArt)
{
    for (int code = 33; code <= 254; ++code) {
        if (!isLineArt(code)) {
            // Compares masks, so a bold glyph that differs from the light one only in its shades
            // of grey fails.
            EXPECT_NE(inkOf(code, true), inkOf(code, false)) << "code " << code;
        }
    }
}

TEST(TextFont, CountersStayOpenInBothFaces)
{
    // Expected number of enclosed background regions, the same for both faces. A stroke that grows
    // and fills a hole lowers the count, and a gap in an outline lowers it too, because the hole
    // then joins the outside.
    const struct {
        int code;
        int counters;
    } glyphs[] = {
        {'#', 1}, {'@', 1}, {'8', 2}, {'B', 2}, {0x84, 1} /* ä */, {0x94, 1} /* ö */, {'A', 1}, {'O', 1},
        {'0', 2} /* the slash parts it */, {'e', 1}, {'a', 1}, {'g', 1}, {'R', 1}, {'&', 2}, {'6', 1}, {'9', 1},
    };
    for (const auto& g : glyphs) {
        // The number is printed beside the character because codes above 127 may not be readable
        // in the test output.
        EXPECT_EQ(enclosedRegions(inkOf(g.code, true)), g.counters) << "bold " << char(g.code) << " " << g.code;
        EXPECT_EQ(enclosedRegions(inkOf(g.code, false)), g.counters) << "light " << char(g.code) << " " << g.code;
    }
}

TEST(TextFont, EveryGlyphOfAFaceIsDistinct)
{
    for (bool bold : {true, false}) {
        // Masks are ordered element by element, so the set finds exact duplicates. On a clash the
        // message names the later code of the pair.
        std::set<Mask> shapes;
        for (int code = 33; code <= 254; ++code)
            EXPECT_TRUE(shapes.insert(inkOf(code, bold)).second) << (bold ? "bold " : "light ") << code;
    }
}

TEST(TextFont, LightRoundLettersAreSevenWideAndMarksSitLightly)
{
    // Round and open letters of the light face span seven columns like the bold face's, so
    // prose keeps two-pixel letter gaps; bold umlauts are one row of dots, not a block.
    const auto columns = [](const Mask& ink) {
        // Starts with an empty span. A blank cell would give -1 - 9 + 1 = -9 and fail the width
        // check instead of passing by accident.
        int first = kCellW, last = -1;
        for (const auto& row : ink)
            for (int x = 0; x < kCellW; ++x)
                if (row[size_t(x)])
                    first = std::min(first, x), last = std::max(last, x);
        return last - first + 1;
    };
    for (char letter : std::string_view("acesounhbdpqg"))
        EXPECT_EQ(columns(inkOf(letter, false)), 7) << letter;
    // Just one of the top three rows may hold ink. Two rows would mean a taller block of dots, or
    // a letter body that has climbed up to its mark.
    for (int code : {0x84, 0x89, 0x8B, 0x94, 0x81, 0x98}) {
        const Mask ink = inkOf(code, true);
        int markRows = 0;
        for (int y = 0; y < 3; ++y)
            markRows += std::count(ink[size_t(y)].begin(), ink[size_t(y)].end(), true) > 0;
        EXPECT_EQ(markRows, 1) << code;
    }
    // Ñ and Å keep the capitals' full height under a one-row mark.
    for (bool bold : {true, false})
        for (int code : {0xA5, 0x8F}) {
            const Mask ink = inkOf(code, bold);
            const auto inked = [&](int y) { return std::count(ink[size_t(y)].begin(), ink[size_t(y)].end(), true) > 0; };
            // Row 0 is the mark, row 1 the gap, and rows 2 to 9 give the body the same eight rows
            // that the capitals test asks for.
            EXPECT_TRUE(inked(0) && !inked(1) && inked(2) && inked(9)) << code;
        }
}

TEST(TextFont, MarksStandClearOfTheirLetters)
{
    // Pieces of ink: the letter, and one per dot or mark.
    const struct {
        // The expected count fails in both directions: a mark that touches its letter, even
        // diagonally, merges two pieces, and a broken stroke adds one.
        int code;
        int pieces;
    } glyphs[] = {
        {0x84, 3}, {0x94, 3}, {0x81, 3}, {0x8E, 3}, {0x99, 3}, {0x9A, 3}, {0x89, 3}, {0x8B, 3}, {0x98, 3},
        {0x82, 2}, {0xA0, 2}, {0xA1, 2}, {0xA2, 2}, {0xA3, 2}, {0x85, 2}, {0x8A, 2}, {0x8D, 2}, {0x95, 2},
        {0x97, 2}, {0x83, 2}, {0x88, 2}, {0x8C, 2}, {0x93, 2}, {0x96, 2}, {0xA4, 2}, {0xA5, 2}, {0x90, 2},
        {0x8F, 2}, {0x86, 2}, {'i', 2}, {'j', 2}, {'!', 2}, {'?', 2}, {';', 2}, {':', 2}, {'"', 2},
    };
    for (const auto& g : glyphs) {
        EXPECT_EQ(inkPieces(inkOf(g.code, true)), g.pieces) << "bold " << g.code;
        EXPECT_EQ(inkPieces(inkOf(g.code, false)), g.pieces) << "light " << g.code;
    }
}

TEST(TextFont, CapitalsFillEightRowsAndDescendersStayInTheCell)
{
    // First and last inked row of a glyph, both inclusive. A blank cell yields (12, -1), whose
    // height of -12 fails the capitals check.
    const auto rowsOf = [](int code, bool bold) {
        std::pair<int, int> span{kCellH, -1};
        const Mask ink = inkOf(code, bold);
        for (int y = 0; y < kCellH; ++y)
            for (bool on : ink[size_t(y)])
                if (on)
                    span = {std::min(span.first, y), std::max(span.second, y)};
        return span;
    };
    for (bool bold : {true, false}) {
        for (int code = 'A'; code <= 'Z'; ++code) {
            const auto [top, bottom] = rowsOf(code, bold);
            // A lower bound, so a capital may be taller than eight rows, for instance through a
            // tail.
            EXPECT_GE(bottom - top + 1, 8) << char(code);
        }
        // Descenders must reach row 10 or 11, the last two rows of the cell.
        for (int code : {'g', 'j', 'p', 'q', 'y'})
            EXPECT_GE(rowsOf(code, bold).second, 10) << char(code);
        // Sets a limit on how low the small letters may start: x must have ink in row 4 or above.
        EXPECT_LE(rowsOf('x', bold).first, 4);
    }
}

// Which line leaves each side of a box-drawing cell: 0 none, 1 single, 2 double.
struct Arms {
    int code, up, down, left, right;
};

// Holds the 40 codes from 0xB3 to 0xDA, each once. As an example, 0xB8 is {0, 1, 2, 0}: a single
// line leaves at the bottom and a double one at the left, while the top and right edges stay
// blank.
constexpr Arms kBoxArms[] = {
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0}, {0xB7, 0, 2, 1, 0},
    {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0}, {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0},
    {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0}, {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1},
    {0xC2, 0, 1, 1, 1}, {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2}, {0xCB, 0, 2, 2, 2},
    {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2}, {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1},
    {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1}, {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2},
    {0xD6, 0, 2, 0, 1}, {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

TEST(TextFont, BoxDrawingLinesMeetAtEveryCellEdge)
{
    // A line leaves the cell at the same place on every side, so neighbours join.
    const auto expected = [](int weight, bool vertical) {
        // The positions where ink must touch an edge: columns for a vertical line, rows for a
        // horizontal one. Weight 0 returns the empty set, so a side without a line has to be
        // completely blank. A double line runs on either side of the single line's position,
        // columns 3 and 5 around 4, or rows 4 and 6 around 5.
        std::set<int> at;
        if (weight == 1)
            at = {vertical ? 4 : 5};
        if (weight == 2)
            at = vertical ? std::set<int>{3, 5} : std::set<int>{4, 6};
        return at;
    };
    for (bool bold : {true, false})
        for (const Arms& a : kBoxArms) {
            const Mask ink = inkOf(a.code, bold);
            // Collects the inked positions along the four outer edges. They are compared as whole
            // sets, so a stray pixel fails as surely as a missing one. A corner pixel belongs to
            // two edges and would upset both.
            std::set<int> up, down, left, right;
            for (int x = 0; x < kCellW; ++x) {
                if (ink[0][size_t(x)])
                    up.insert(x);
                if (ink[kCellH - 1][size_t(x)])
                    down.insert(x);
            }
            for (int y = 0; y < kCellH; ++y) {
                if (ink[size_t(y)][0])
                    left.insert(y);
                if (ink[size_t(y)][kCellW - 1])
                    right.insert(y);
            }
            SCOPED_TRACE((bold ? "bold " : "light ") + std::to_string(a.code));
            EXPECT_EQ(up, expected(a.up, true));
            EXPECT_EQ(down, expected(a.down, true));
            EXPECT_EQ(left, expected(a.left, false));
            EXPECT_EQ(right, expected(a.right, false));
        }
}

TEST(TextFont, ShadesTileWithoutSeams)
{
    // The 4 by 3 block of cells is 36 by 36 pixels.
    constexpr int kAcross = 4, kDown = 3;
    for (bool bold : {true, false})
        for (int code : {0xB0, 0xB1, 0xB2}) {
            const Mask cell = inkOf(code, bold);
            // Wraps to the single cell, so looking one pixel past the right or bottom end of the
            // block reads the start of the next repeat.
            const auto at = [&](int x, int y) { return cell[size_t(y % kCellH)][size_t(x % kCellW)]; };
            // Pairs of equal neighbours across each column boundary and each row boundary.
            std::array<int, kCellW> columnPairs{};
            std::array<int, kCellH> rowPairs{};
            int inked = 0, inkPairs = 0, blankPairs = 0;
            for (int y = 0; y < kDown * kCellH; ++y)
                for (int x = 0; x < kAcross * kCellW; ++x) {
                    inked += at(x, y);
                    // Only the right and lower neighbours are visited, so each touching pair is
                    // counted once.
                    for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}}) {
                        const bool same = at(x, y) == at(x + dx, y + dy);
                        inkPairs += same && at(x, y);
                        blankPairs += same && !at(x, y);
                        if (dx)
                            columnPairs[size_t(x % kCellW)] += same;
                        else
                            rowPairs[size_t(y % kCellH)] += same;
                    }
                }
            SCOPED_TRACE((bold ? "bold " : "light ") + std::to_string(code));
            // With 108 pixels in a cell, the limits for 0xB0 allow 22 to 32 inked pixels, and
            // those for 0xB1 allow 51 to 57.
            const double density = double(inked) / (kAcross * kCellW * kDown * kCellH);
            if (code == 0xB0) {
                // In the lightest shade no two inked pixels share a side, so it reads as separate
                // dots. 0xB2 is held to the reverse rule, with no two blank pixels side by side.
                EXPECT_EQ(inkPairs, 0);
                EXPECT_NEAR(density, 0.25, 0.05);
            } else if (code == 0xB2) {
                EXPECT_EQ(blankPairs, 0);
                EXPECT_NEAR(density, 0.75, 0.05);
            } else {
                EXPECT_NEAR(density, 0.5, 0.03);
            }
            // The seam (column 8 to the next cell's column 0, row 11 to row 0) is no more
            // uniform than the joins inside the cell.
            EXPECT_LE(columnPairs[kCellW - 1], *std::max_element(columnPairs.begin(), columnPairs.end() - 1));
            // The seam is the last entry, and end() - 1 keeps it out of the maximum. If it were
            // included, the comparison could never fail.
            EXPECT_LE(rowPairs[kCellH - 1], *std::max_element(rowPairs.begin(), rowPairs.end() - 1));
        }
}

// ---- intro font ----------------------------------------------------------------------

bool bigInk(int code, int x, int y)
{
    const ImageAsset& font = shippedIssue().bigFont;
    return font.pixels[y * font.width + (code - 32) * 32 + x] != 0;
}

TEST(IntroFont, OnlyBlackAndWhiteAndEveryGlyphDrawn)
{
    const ImageAsset& font = shippedIssue().bigFont;
    // An assertion, so a sheet with the wrong values stops at its first bad pixel and does not
    // report thousands.
    for (int i = 0; i < font.width * font.height; ++i)
        ASSERT_TRUE(font.pixels[i] == 0 || font.pixels[i] == 255) << i;
    // The red byte of palette entry 255, the index that the font uses for ink.
    EXPECT_EQ(font.palette[3 * 255], 255);
    for (int code = 32; code <= 90; ++code) {
        int inked = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                inked += bigInk(code, x, y);
        // Checks both ways at once: the space must be blank, and the codes from 33 to 90 must have
        // ink.
        EXPECT_EQ(inked > 0, code != 32) << char(code);
    }
}

TEST(IntroFont, StemsAreEvenOnBothSides)
{
    // Widths of the first and last run of ink across a row through the stems.
    const struct {
        // The rows are picked per letter so that its left and right stems are both cut by the
        // line.
        char letter;
        int row;
    } glyphs[] = {{'H', 8}, {'H', 24}, {'N', 14}, {'U', 12}, {'O', 16}, {'M', 24}, {'A', 24}, {'D', 16}, {'0', 16}, {'W', 12}};
    for (const auto& g : glyphs) {
        // Widths of the ink runs from left to right. A run opens where ink follows background and
        // grows with each inked column, so one that reaches column 31 is complete without extra
        // handling.
        std::vector<int> runs;
        bool inRun = false;
        for (int x = 0; x < 32; ++x) {
            const bool on = bigInk(g.letter, x, g.row);
            if (on && !inRun)
                runs.push_back(0);
            if (on)
                ++runs.back();
            inRun = on;
        }
        // With a single run, front and back would be the same element and the evenness check would
        // prove nothing.
        ASSERT_GE(runs.size(), 2u) << g.letter;
        EXPECT_EQ(runs.front(), runs.back()) << g.letter << " row " << g.row;
        EXPECT_GE(runs.front(), 5) << g.letter;
    }
}

// The runs of ink across one row of a big-font glyph, as (first column, width).
std::vector<std::pair<int, int>> bigRuns(int code, int row)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < 32; ++x) {
        if (!bigInk(code, x, row))
            continue;
        // The x == 0 test matters because column -1 of a glyph is the last column of its neighbour
        // in the sheet. Without it, ink there would hide the start of a run, and back() would be
        // called on an empty vector.
        if (x == 0 || !bigInk(code, x - 1, row))
            runs.push_back({x, 0});
        ++runs.back().second;
    }
    return runs;
}

TEST(IntroFont, DiagonalsStepInOneRhythmAtOneWidth)
{
    // One stroke per row range: its run (counted from the left) keeps one width, and its
    // left edge moves by the same amount over every `period` rows. Row 15 is the chrome cut.
    constexpr int kCutRow = 15;
    // The run index picks the stroke in each row, counted from 0 at the left. For N, run 1 is the
    // diagonal between the two stems. K has two entries because its upper and lower strokes are
    // separate diagonals, each with its own step.
    const struct {
        char letter;
        int firstRow, lastRow;
        size_t run;
        int period;
    } strokes[] = {{'V', 3, 20, 0, 3}, {'X', 3, 11, 0, 3}, {'Y', 3, 11, 0, 3}, {'N', 13, 20, 1, 4},
                   {'/', 3, 28, 0, 4}, {'Z', 8, 23, 0, 1}, {'K', 3, 12, 1, 1}, {'K', 19, 28, 1, 1}};
    for (const auto& s : strokes) {
        std::vector<std::pair<int, int>> edge;  // (row, left column)
        for (int row = s.firstRow; row <= s.lastRow; ++row) {
            // Leaves a gap at the cut row for every letter except the slash, which is measured
            // straight through it.
            if (row == kCutRow && s.letter != '/')
                continue;
            const auto runs = bigRuns(s.letter, row);
            // Must stop the test here, since the next lines index the runs of this row.
            ASSERT_GT(runs.size(), s.run) << s.letter << " row " << row;
            EXPECT_EQ(runs[s.run].second, bigRuns(s.letter, s.firstRow)[s.run].second) << s.letter << " row " << row;
            edge.push_back({row, runs[s.run].first});
        }
        // Finds the stroke's left edge in a row, or -1 for a row that was skipped or lies past the
        // range. Real columns start at 0, so -1 cannot be mistaken for one.
        const auto leftAt = [&](int row) {
            for (const auto& [r, x] : edge)
                if (r == row)
                    return x;
            return -1;
        };
        // The first period sets the step for the whole stroke. In the table above, firstRow +
        // period never falls on the cut row or outside the range, so both lookups find a column.
        const int step = leftAt(s.firstRow + s.period) - leftAt(s.firstRow);
        for (const auto& [row, x] : edge) {
            const int later = leftAt(row + s.period);
            // Rows without a partner are passed over. For V with period 3, row 12 would pair with
            // the cut row 15 and row 18 with row 21, beyond its range.
            EXPECT_TRUE(later < 0 || later - x == step) << s.letter << " rows " << row << ".." << row + s.period;
        }
    }
    // W's middle stem is as wide as its outer ones.
    for (const auto& run : bigRuns('W', 12))
        EXPECT_EQ(run.second, 6);
}

TEST(IntroFont, EveryGlyphIsDistinct)
{
    std::set<std::vector<bool>> shapes;
    for (int code = 33; code <= 90; ++code) {
        // All 1024 pixels in row order, which gives glyphs of equal shape equal keys in the set.
        std::vector<bool> shape;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                shape.push_back(bigInk(code, x, y));
        EXPECT_TRUE(shapes.insert(shape).second) << char(code);
    }
}

TEST(IntroFont, ZeroHashAndQKeepTheirShapes)
{
    // The counter of a glyph: background not reachable from the glyph's edge.
    const auto counters = [](char letter) {
        // The 32 by 32 glyph with a blank border one pixel wide, for the same reason as in
        // enclosedRegions. This version also records how large each region is.
        std::vector<std::vector<int>> seen(34, std::vector<int>(34, 0));
        const auto free = [&](int x, int y) { return x < 1 || x > 32 || y < 1 || y > 32 || !bigInk(letter, x - 1, y - 1); };
        std::vector<int> sizes;
        for (int sy = 0; sy < 34; ++sy)
            for (int sx = 0; sx < 34; ++sx) {
                if (seen[size_t(sy)][size_t(sx)] || !free(sx, sy))
                    continue;
                int size = 0;
                std::vector<std::pair<int, int>> stack = {{sx, sy}};
                seen[size_t(sy)][size_t(sx)] = 1;
                while (!stack.empty()) {
                    const auto [x, y] = stack.back();
                    stack.pop_back();
                    // Counted when popped. A pixel is pushed only once, so the total is the
                    // region's area in pixels.
                    ++size;
                    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && nx < 34 && ny >= 0 && ny < 34 && !seen[size_t(ny)][size_t(nx)] && free(nx, ny)) {
                            seen[size_t(ny)][size_t(nx)] = 1;
                            stack.push_back({nx, ny});
                        }
                    }
                }
                sizes.push_back(size);
            }
        // The scan starts at the border corner (0, 0), so the outside is the first entry even for
        // a glyph without counters, and there is always something to erase.
        sizes.erase(sizes.begin());  // the outside
        return sizes;
    };
    // One clear counter each: no slash splitting the zero into an eye, no clogged hash.
    for (char letter : {'0', 'O', 'Q', '#', 'A', 'R', '8'}) {
        const std::vector<int> sizes = counters(letter);
        // Without this, a glyph whose counters had closed completely would skip the size loop and
        // pass.
        ASSERT_FALSE(sizes.empty()) << letter;
        for (int size : sizes)
            EXPECT_GE(size, 16) << letter;
    }
    // The text font's zero has two counters because of its slash; here the zero must have one.
    EXPECT_EQ(counters('0').size(), 1u);
    EXPECT_EQ(counters('8').size(), 2u);
    // Q's tail leaves the bowl below the capitals' baseline.
    bool tail = false;
    // Looks for the tail in the right half of row 30, near the bottom of the cell.
    for (int x = 16; x < 32; ++x)
        tail = tail || bigInk('Q', x, 30);
    EXPECT_TRUE(tail);
}

// ---- skins ------------------------------------------------------------------------------

struct Colour {
    int r, g, b;
};

// Looks up a skin pixel's palette index and returns its red, green and blue bytes. Coordinates are
// not checked, so callers must stay inside the picture.
Colour skinColour(int skin, int x, int y)
{
    const ImageAsset& image = shippedIssue().skins[skin];
    const uint8_t* c = image.palette + 3 * image.pixels[y * image.width + x];
    return {c[0], c[1], c[2]};
}

// Relative luminance as WCAG defines it: each channel is converted from sRGB to linear light and
// then weighted, which gives 0 for black and 1 for white.
double luminance(const Colour& c)
{
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// WCAG contrast ratio of two luminances, from 1 for equal values to 21 for black against white.
// The order of the arguments does not matter.
double contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The reader's highlight box over one pixel: colour weight alpha/256, channels floored.
Colour blend(const Colour& d, int alpha, const Colour& c)
{
    // Integer division drops the fraction. With alpha 125, highlight 30 over skin 200 gives (3750
    // + 26200) / 256 = 116. Alpha 0 returns the skin's value unchanged.
    const auto mix = [&](int s, int t) { return (s * alpha + t * (256 - alpha)) / 256; };
    return {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b)};
}

TEST(Skins, TheDarkestColourFillsExactlyThePageAndThePanel)
{
    for (int skin : {1, 2}) {
        const SkinGeometry& g = skinGeometry(skin);
        int filled = 0, inside = 0;
        for (int y = 0; y < kSkinHeight; ++y)
            for (int x = 0; x < kSkinWidth; ++x) {
                const Colour c = skinColour(skin, x, y);
                // An exact colour match; a shade one step away does not count as fill.
                const bool fill = c.r == g.fill.red && c.g == g.fill.green && c.b == g.fill.blue;
                filled += fill;
                inside += fill && (g.page.contains(x, y) || g.panel.contains(x, y));
            }
        // Both corners belong to the area, hence the + 1 on each side.
        const auto area = [](const SkinArea& a) { return (a.x1 - a.x0 + 1) * (a.y1 - a.y0 + 1); };
        // A pixel in both areas would be counted once but add to both sizes, so equality also
        // requires that the page and the panel do not overlap.
        EXPECT_EQ(inside, area(g.page) + area(g.panel)) << "skin " << skin;
        EXPECT_EQ(filled, inside) << "skin " << skin << ": the fill colour outside the page and panel";
    }
}

TEST(Skins, ButtonsSitInRecessesAtTheirRectangles)
{
    for (int skin : {1, 2})
        for (int i = 1; i <= kSkinButtons; ++i) {
            const SkinArea box = skinGeometry(skin).button[i].box();
            double edge = 0, recess = 0, darkestEdge = 1;
            int edges = 0, recesses = 0;
            // Covers the button and a ring one pixel wide around it. The ring is the recess and
            // the button's own outermost pixels are the rim; the interior is left out. A button
            // must therefore lie at least one pixel inside the picture.
            for (int y = box.y0 - 1; y <= box.y1 + 1; ++y)
                for (int x = box.x0 - 1; x <= box.x1 + 1; ++x) {
                    const bool outside = !box.contains(x, y);
                    const bool rim = !outside && (x == box.x0 || x == box.x1 || y == box.y0 || y == box.y1);
                    const double l = luminance(skinColour(skin, x, y));
                    if (outside) {
                        recess += l;
                        ++recesses;
                        EXPECT_LT(l, 0.01) << "skin " << skin << " button " << i << " at " << x << "," << y;
                    } else if (rim) {
                        edge += l;
                        ++edges;
                        darkestEdge = std::min(darkestEdge, l);
                    }
                }
            // Compares averages, so single dark pixels in the rim are allowed as long as the rim
            // as a whole is over four times as bright as the recess.
            EXPECT_GT(edge / edges, 4 * recess / recesses) << "skin " << skin << " button " << i;
        }
}

TEST(Skins, TheScrollTrackIsADarkGrooveUnderTheThumb)
{
    for (int skin : {1, 2}) {
        // Tests the whole area that the thumb can cover, since any part of it shows once the thumb
        // has moved away.
        const SkinArea travel = skinGeometry(skin).thumb.travel();
        for (int y = travel.y0; y <= travel.y1; ++y)
            for (int x = travel.x0; x <= travel.x1; ++x)
                ASSERT_LT(luminance(skinColour(skin, x, y)), 0.03) << "skin " << skin << " at " << x << "," << y;
    }
}

std::string readFile(const std::string& path)
{
    return testFileText(path);
}

// Widens an area by the same amount on each side. {10, 10, 19, 19} grown by 2 becomes {8, 8, 21,
// 21}, from 10 to 14 pixels across.
SkinArea grown(const SkinArea& a, int by)
{
    return {a.x0 - by, a.y0 - by, a.x1 + by, a.y1 + by};
}

// Distance from (x, y) to the nearest pixel of an area, 0 inside it.
double distanceTo(const SkinArea& a, int x, int y)
{
    // On each axis at most one of the differences is positive, and 0 applies when the point lies
    // within the area's span. For an area from 10 to 20 on both axes, the point (23, 6) is 3 and 4
    // away, so the distance is 5.
    return std::hypot(std::max({a.x0 - x, 0, x - a.x1}), std::max({a.y0 - y, 0, y - a.y1}));
}

// What the reader lays its highlights over: each button with its recess and cast shadow,
// and the scroll track under the thumb with its walls.
std::vector<SkinArea> highlighted(int skin)
{
    const SkinGeometry& g = skinGeometry(skin);
    std::vector<SkinArea> areas = {grown(g.thumb.travel(), 2)};
    for (int i = 1; i <= kSkinButtons; ++i)
        areas.push_back(grown(g.button[i].box(), 2));
    return areas;
}

TEST(Skins, NoRivetOrScrewTouchesAButtonOrTheTrack)
{
    for (int skin : {1, 2}) {
        SCOPED_TRACE(skin == 1 ? "Grunge" : "Carbon");
        const SkinGeometry& g = skinGeometry(skin);
        // The positions come from the painter's own lists, so moving a fastener there is checked
        // here without a second table.
        const std::vector<skinpaint::Fastener> fasteners =
            skin == 1 ? skinpaint::grungeFasteners() : skinpaint::carbonFasteners();
        // An empty list would make the loops below pass without testing anything.
        ASSERT_FALSE(fasteners.empty());
        // Fasteners must also keep off the page and the panel, which the later check on glints
        // does not cover.
        std::vector<SkinArea> clear = highlighted(skin);
        clear.push_back(g.page);
        clear.push_back(g.panel);
        for (const skinpaint::Fastener& f : fasteners)
            for (const SkinArea& area : clear)
                EXPECT_GT(distanceTo(area, f.x, f.y), f.reach) << "fastener at " << f.x << "," << f.y;
        // The shipped picture carries these fasteners, and no glint of a head lies near a
        // button or the track, wherever a hand may have added one.
        const ImageAsset& image = shippedIssue().skins[skin];
        // Found by palette index, not by colour, so another entry with a similar colour is not
        // taken for a glint.
        std::vector<std::pair<int, int>> glints;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.pixels[y * image.width + x] == skinpaint::kFastenerGlint)
                    glints.push_back({x, y});
        // A glint within three pixels on both axes counts as this fastener's head, which ties the
        // shipped picture to the painter's list.
        for (const skinpaint::Fastener& f : fasteners)
            EXPECT_TRUE(std::any_of(glints.begin(), glints.end(), [&](const auto& p) {
                return std::abs(p.first - f.x) <= 3 && std::abs(p.second - f.y) <= 3;
            })) << "no head at " << f.x << "," << f.y;
        // Goes through every glint, including those that match no listed fastener. The areas are
        // already grown by 2, so straight out from a button the glint must be more than 4 pixels
        // away.
        for (const auto& [x, y] : glints)
            for (const SkinArea& area : highlighted(skin))
                EXPECT_GT(distanceTo(area, x, y), 2) << "glint at " << x << "," << y;
    }
}

TEST(Skins, LabelsReadOnTheirButtonsUnlitHoveredAndLit)
{
    // Each skin has its own highlight colours and its own strength when lit; the strength for
    // hovering is 125 for both.
    const struct {
        int skin;
        const char* labels;
        Colour lit, hover;
        int litAlpha;
    } skins[] = {
        {1, "assets/skins/src/grunge-labels.txt", {125, 70, 20}, {30, 50, 125}, 125},
        {2, "assets/skins/src/carbon-labels.txt", {100, 150, 250}, {50, 100, 250}, 95},
    };
    for (const auto& s : skins) {
        issue::Diagnostics diagnostics;
        // The layout supplies only the positions of the label pixels. Their colours are read from
        // the shipped skin, so a label that is missing from the picture or has moved there shows
        // up as poor contrast.
        const std::vector<art::StampedLabel> labels = art::layoutLabels(s.skin, readFile(s.labels), s.labels, diagnostics);
        ASSERT_FALSE(diagnostics.hasErrors()) << s.labels;
        for (const art::StampedLabel& label : labels) {
            // Ink and outline pixels together, so that neither is averaged into the button face.
            std::set<std::pair<int, int>> marked;
            // Starts inside out, so the first pixel sets all four bounds. It ends as the label's
            // extent plus two pixels on each side.
            SkinArea around{kSkinWidth, kSkinHeight, 0, 0};
            for (const auto* pixels : {&label.ink, &label.outline})
                for (const art::LabelPixel& p : *pixels) {
                    marked.insert({p.x, p.y});
                    around = {std::min(around.x0, p.x - 2), std::min(around.y0, p.y - 2), std::max(around.x1, p.x + 2),
                              std::max(around.y1, p.y + 2)};
                }
            const SkinArea box = skinGeometry(s.skin).button[label.button].box();
            const struct {
                const char* state;
                int alpha;
                // Unlit uses alpha 0, which makes its colour irrelevant. The three states can then
                // share one code path.
                Colour colour;
            } states[] = {{"unlit", 0, {0, 0, 0}}, {"hovered", 125, s.hover}, {"lit", s.litAlpha, s.lit}};
            for (const auto& state : states) {
                // Starts at the highest possible luminance and falls to the darkest ink pixel. For
                // ink lighter than the face, that is the pixel that stands out least, so the label
                // is judged by its weakest point.
                double darkestInk = 1, face = 0;
                int faces = 0;
                for (const art::LabelPixel& p : label.ink)
                    darkestInk = std::min(darkestInk, luminance(blend(skinColour(s.skin, p.x, p.y), state.alpha, state.colour)));
                // Limits the face to the label's surroundings and keeps two pixels away from the
                // box's edges, so that the bright rim does not enter the average.
                for (int y = std::max(around.y0, box.y0 + 2); y <= std::min(around.y1, box.y1 - 2); ++y)
                    for (int x = std::max(around.x0, box.x0 + 2); x <= std::min(around.x1, box.x1 - 2); ++x)
                        if (!marked.count({x, y})) {
                            face += luminance(blend(skinColour(s.skin, x, y), state.alpha, state.colour));
                            ++faces;
                        }
                // Guards the division by faces below.
                ASSERT_GT(faces, 0);
                const double ratio = contrast(darkestInk, face / faces);
                // 4.5 is the WCAG minimum for text of normal size.
                EXPECT_GE(ratio, 4.5) << "skin " << s.skin << " button " << label.button << " " << state.state;
                // Stores the measured ratio in the test report under a key such as
                // skin1_button3_lit, so the margin can be read even when the test passes.
                RecordProperty("skin" + std::to_string(s.skin) + "_button" + std::to_string(label.button) + "_" +
                                   state.state,
                               std::to_string(ratio));
            }
        }
    }
}

}  // namespace
}  // namespace quarnex

/*
 * Builds font source texts in memory, runs them through the two assemblers and checks the
 * resulting pixels, palette entries and error messages. sheetSource and bigSource write a blank
 * block for each code the assemblers ask for, so a test supplies just the glyph it is about.
 * Faulty sources are made the same way, by handing in a bad glyph, bad settings or extra text.
 * Assemblers report through a Diagnostics object, which the tests look at before they trust the
 * image or search for a message.
 */
#include "tools/art/font_source.h"

#include <gtest/gtest.h>

#include <map>

namespace quarnex::art {
namespace {

// The pixel values expected below come from these settings. A ramp has twelve levels, one per
// glyph row from the top, so bold ink in rows 0 to 3 is 11 and light ink there is 10.
constexpr const char* kSettings =
    "palette 0 0 0 0\n"
    "palette 11 236 234 240\n"
    "ramp bold 11 11 11 11 10 10 10 10 9 9 8 8\n"
    "ramp light 10 10 10 10 9 9 9 9 8 8 7 7\n"
    "shadow bold 3\n"
    "shadow light 2\n"
    "flat bold 10\n"
    "flat light 8\n";

// One source row holds both faces: nine bold pixels, two spaces, nine light pixels.
const std::string kBlankRow = ".........  .........";

// A whole glyph sheet source: blank glyphs for every code but those given (header words after
// the code, then the twelve rows).
std::string sheetSource(const std::map<int, std::string>& glyphs, const std::string& settings = kSettings)
{
    std::string text = settings + "\n";
    // A code without a block is an error, so the whole range 33..254 is written even when a test
    // draws a single glyph.
    for (int code = 33; code <= 254; ++code) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", code);
        const auto it = glyphs.find(code);
        // The caller's text goes in unchecked and in place of the blank block. That lets a test
        // give too few rows, or append a second block or a stray setting after the glyph.
        if (it != glyphs.end()) {
            text += ": " + std::string(hex) + " " + it->second + "\n\n";
            continue;
        }
        // Code-page-437 characters written as their UTF-8 form; the assembler checks them.
        static const char* const kHigh[] = {
            "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å", "É", "æ", "Æ", "ô",
            "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º",
            "¿", "⌐", "¬", "½", "¼", "¡", "«", "»", "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗",
            "╝", "╜", "╛", "┐", "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
            "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀", "α", "ß", "Γ", "π",
            "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩", "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈",
            "°", "∙", "·", "√", "ⁿ", "²", "■"};
        // The table starts at code 128: 0xB3 is 179, so it takes entry 51, the vertical line. Its
        // 127 entries end at code 254, where the loop stops; a higher bound would read past it.
        const std::string shown = code == 127 ? "⌂" : code > 127 ? kHigh[code - 128] : std::string(1, char(code));
        text += ": " + std::string(hex) + " " + shown + "\n";
        for (int row = 0; row < 12; ++row)
            text += kBlankRow + "\n";
        text += "\n";
    }
    return text;
}

std::string rows(std::initializer_list<std::string> drawn)
{
    // Rows are joined with a newline in front, so the text can follow straight after the header
    // words. Missing rows are filled up with blanks to twelve, and rows({}) gives a whole blank
    // glyph.
    std::string text;
    for (const std::string& row : drawn)
        text += "\n" + row;
    for (size_t i = drawn.size(); i < 12; ++i)
        text += "\n" + kBlankRow;
    return text;
}

int sheetAt(const issue::PaletteImage& sheet, int code, bool bold, int x, int y)
{
    // Cells start at code 32 and one extra column precedes them: 'A' is 65, so its pixels begin at
    // 33 * kCellWidth + 1. Both faces share the column and differ in the row they start from.
    const int column = (code - 32) * kCellWidth + 1 + x;
    const int row = (bold ? 0 : kLightFaceTop) + y;
    return sheet.pixels[size_t(row) * size_t(sheet.width) + size_t(column)];
}

TEST(GlyphSheetSource, PixelsTakeTheirLevelsAndInkCastsAShadow)
{
    // Bold: two strokes with a one-pixel gap; light: literal levels 7 and 2.
    const std::string glyph = "A" + rows({".#.#.....  .........",
                                          ".#.#.....  ..7......",
                                          ".#.#.....  ....2....",
                                          ".........  ........."});
    issue::Diagnostics diagnostics;
    const issue::PaletteImage sheet = assembleGlyphSheet(sheetSource({{0x41, glyph}}), "g.txt", diagnostics);
    ASSERT_FALSE(diagnostics.hasErrors());
    // A shadow falls one pixel right and one down: bold ink at (3, 0) darkens (4, 1). The left
    // stroke's shadow would land in the gap at (2, 1), but stays away because ink follows on the
    // right. In the light face, (3, 2) is 2 as the shadow of the literal 7 at (2, 1), and (5, 3)
    // is 0 because the literal 2 at (4, 2) casts none.
    const struct {
        bool bold;
        int x, y, value;
    } cases[] = {
        {true, 1, 0, 11}, {true, 3, 2, 11},  // ink at the bold ramp's level for its row
        {true, 2, 1, 0},  {true, 2, 2, 0},   // the gap between the strokes stays dark
        {true, 4, 1, 3},  {true, 4, 3, 3},   // the right stroke's shadow
        {true, 2, 3, 3},  {true, 0, 0, 0},   // below the left stroke's foot, and nothing left of it
        {false, 2, 1, 7}, {false, 3, 2, 2},  // light: exact levels; 2 is no ink and casts nothing
        {false, 5, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sheetAt(sheet, 0x41, c.bold, c.x, c.y), c.value) << (c.bold ? "bold " : "light ") << c.x << "," << c.y;
    EXPECT_EQ(sheet.palette[3 * 11], 236);
}

TEST(GlyphSheetSource, FlatGlyphsTakeTheFlatLevelAndNoShadow)
{
    issue::Diagnostics diagnostics;
    const issue::PaletteImage sheet =
        assembleGlyphSheet(sheetSource({{0xB3, "│ flat" + rows({"....#....  ....#....", "....#....  ....#...."})}}),
                           "g.txt", diagnostics);
    ASSERT_FALSE(diagnostics.hasErrors());
    // The flat levels differ from the ramps, which would give 11 and 10 at these two pixels. The
    // last two checks look one right and one down of ink, where a shadow would fall.
    EXPECT_EQ(sheetAt(sheet, 0xB3, true, 4, 0), 10);
    EXPECT_EQ(sheetAt(sheet, 0xB3, false, 4, 1), 8);
    EXPECT_EQ(sheetAt(sheet, 0xB3, true, 5, 1), 0);
    EXPECT_EQ(sheetAt(sheet, 0xB3, false, 5, 2), 0);
}

TEST(GlyphSheetSource, ReportsWhereTheSourceIsWrong)
{
    // A correct glyph, so the case that adds a second block for 41 fails for the repeat and not
    // for its drawing.
    const std::string good = "A" + rows({});
    const struct {
        std::string source;
        std::string message;
    } cases[] = {
        {sheetSource({{0x41, "B" + rows({})}}), "code 41 is 'A', not 'B'"},
        {sheetSource({{0x41, "A" + rows({"..x......  ........."})}}), "'x' is no pixel"},
        {sheetSource({{0x41, "A" + rows({"........  ........."})}}), "nine pixels of the bold face"},
        {sheetSource({{0x41, "A\n" + kBlankRow}}), "a glyph has 12 rows, this one 1"},
        {sheetSource({{0x41, "A unknown" + rows({})}}), "unknown glyph flag 'unknown'"},
        {sheetSource({{0x41, good + "\n\n: 41 A" + rows({})}}), "code drawn twice"},
        {sheetSource({{0x41, "A" + rows({}) + "\n\npalette 1 2 3 4"}}), "settings belong before"},
        {sheetSource({}, std::string(kSettings) + "palette 12 0 0 0\n"), "the entry 0..11"},
        {sheetSource({}, std::string(kSettings) + "ramp bold 11 11\n"), "twelve ink levels"},
        {sheetSource({}, "flat bold 10\n"), "the bold face needs its 'ramp', 'shadow' and 'flat' settings"},
        {std::string(kSettings), "no block for code 21 '!'"},
    };
    for (const auto& c : cases) {
        issue::Diagnostics diagnostics;
        assembleGlyphSheet(c.source, "g.txt", diagnostics);
        // The failure text below reads the first diagnostic, so there must be one before going on.
        ASSERT_TRUE(diagnostics.hasErrors()) << c.message;
        // One fault can lead to further messages, so the expected words may stand in whichever
        // diagnostic has them. Matching a part leaves the file and line prefix out of the test.
        bool found = false;
        for (const issue::Diagnostic& d : diagnostics.all())
            found = found || issue::formatDiagnostic(d).find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << "expected '" << c.message << "', first: " << issue::formatDiagnostic(diagnostics.all()[0]);
    }
}

std::string bigSource(const std::map<int, std::vector<std::string>>& drawn)
{
    std::string text;
    for (int code = 33; code <= 90; ++code) {
        char header[16];
        std::snprintf(header, sizeof header, ": %02X %c\n", code, char(code));
        text += header;
        const auto it = drawn.find(code);
        // Rows the caller gives are used as they are, even at a wrong width; rows beyond them are
        // blank. A glyph of two rows thus gets 30 blank ones.
        for (int row = 0; row < 32; ++row)
            text += (it != drawn.end() && row < int(it->second.size()) ? it->second[size_t(row)] : std::string(32, '.')) + "\n";
        text += "\n";
    }
    return text;
}

TEST(BigFontSource, GlyphsLandInTheirColumnsInBlackAndWhite)
{
    issue::Diagnostics diagnostics;
    // Ink at both ends of the row marks the first and last column of the cell.
    const std::string row = "#" + std::string(30, '.') + "#";
    const issue::PaletteImage font = assembleBigFont(bigSource({{'Z', {row, row}}}), "b.txt", diagnostics);
    ASSERT_FALSE(diagnostics.hasErrors());
    ASSERT_EQ(font.width, kBigFontWidth);
    const auto at = [&](int x, int y) { return font.pixels[size_t(y) * size_t(font.width) + size_t(x)]; };
    // 'Z' is code 90, so its cell starts at (90 - 32) * 32 = 1856 and ends at 1887. Rows 0 and 1
    // are drawn and row 2 is the first blank one.
    EXPECT_EQ(at(1856, 1), 255);
    EXPECT_EQ(at(1887, 0), 255);
    EXPECT_EQ(at(1857, 0), 0);
    EXPECT_EQ(at(1856, 2), 0);
    EXPECT_EQ(font.palette[3 * 255], 255);
    EXPECT_EQ(font.palette[0], 0);
}

TEST(BigFontSource, ReportsWhereTheSourceIsWrong)
{
    // Code 5B is 91, one past the last glyph. The empty source appears twice because it must give
    // both the first missing code and the closing line that stands for the rest.
    const struct {
        std::string source;
        std::string message;
    } cases[] = {
        {bigSource({{'A', {std::string(31, '.')}}}), "a row is 32 pixels"},
        {bigSource({{'A', {std::string(31, '.') + "x"}}}), "'x' is no pixel"},
        {bigSource({}) + ": 5B [\n", "not a hex code from 33 to 90"},
        {"size 1\n" + bigSource({}), "no settings"},
        {"", "no block for code 21 '!'"},
        {"", "more problems in this file left unsaid"},  // the codes after the first twenty
    };
    for (const auto& c : cases) {
        issue::Diagnostics diagnostics;
        assembleBigFont(c.source, "b.txt", diagnostics);
        // With no diagnostics the loop does not run and found stays false, so a source accepted by
        // mistake fails here too.
        bool found = false;
        for (const issue::Diagnostic& d : diagnostics.all())
            found = found || issue::formatDiagnostic(d).find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.message;
    }
}

}  // namespace
}  // namespace quarnex::art

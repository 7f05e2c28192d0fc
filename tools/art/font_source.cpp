/*
 * Turns text drawings of glyphs into two palette images, a sheet with a bold and a light face and
 * a font of larger two-colour glyphs. Both assemblers parse the text into directives and blocks,
 * check each block's code, claim it in a table of header lines, copy the pixels to a place
 * computed from the code, and finally report codes without a block. Problems are reported with
 * their line and the work goes on, so one run can show many of them. An image is therefore
 * returned even after errors, and the caller has to look at the diagnostics before using it.
 */
#include "tools/art/font_source.h"

#include "tools/art/grid_source.h"
#include "issue/cp437.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace quarnex::art {
namespace {

constexpr int kFaces = 2;  // 0 bold, 1 light
constexpr int kSheetLevels = 12;

using issue::Diagnostics;

// Holds references only, so it must not outlive the file name and the diagnostics it was built
// from.
struct Reporter {
    const std::string& file;
    Diagnostics& diagnostics;

    void error(int line, int column, const std::string& message) const
    {
        diagnostics.error(file, line, column, message);
    }
};

// The code of a block header, checked against the character written after it.
std::optional<int> blockCode(const GridBlock& block, int first, int last, const Reporter& report)
{
    const int line = block.header.number;
    int code = 0;
    // Both words are read below, so this test has to come first.
    if (block.words.size() < 2) {
        report.error(line, 1, "a block starts with ': CODE CHARACTER', the code in hex");
        return std::nullopt;
    }
    const std::string_view hex = block.words[0];
    // Parsing stops at the first character that is no hex digit, so the end pointer is checked as
    // well: '4G' yields 4 but leaves ptr on the G, and '0x41' stops at the x.
    const auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), code, 16);
    if (ec != std::errc() || ptr != hex.data() + hex.size() || code < first || code > last) {
        report.error(line, 3, "code '" + std::string(hex) + "' is not a hex code from " + std::to_string(first) +
                                  " to " + std::to_string(last));
        return std::nullopt;
    }
    char32_t c = 0;
    const std::string_view shown = block.words[1];
    // The decoded length must cover the whole word, so exactly one character may stand there: code
    // 41 takes 'A' but neither 'B' nor 'AB'. The cast to uint8_t loses nothing, because the range
    // test above has already passed.
    if (issue::decodeUtf8(shown, 0, c) != int(shown.size()) || c != issue::cp437ToUnicode(uint8_t(code))) {
        std::string expected;
        issue::appendUtf8(expected, issue::cp437ToUnicode(uint8_t(code)));
        report.error(line, 1, "code " + std::string(hex) + " is '" + expected + "', not '" + std::string(shown) + "'");
        return std::nullopt;
    }
    return code;
}

// Checks that every code first..last has exactly one block.
void checkCoverage(const std::array<int, 256>& seenAt, int first, int last, int lastLine, const Reporter& report)
{
    for (int code = first; code <= last; ++code)
        if (seenAt[size_t(code)] == 0) {
            std::string shown;
            issue::appendUtf8(shown, issue::cp437ToUnicode(uint8_t(code)));
            // Two digits are enough for codes up to 255; code 33 gives 2 and 1, shown as 21, the
            // same form the source uses.
            char hex[3] = {"0123456789ABCDEF"[code >> 4], "0123456789ABCDEF"[code & 15], 0};
            report.error(lastLine, 1, "no block for code " + std::string(hex) + " '" + shown + "'");
        }
}

// Each entry holds the header line of the first block for that code, and 0 means none yet. A
// second block is refused and the first keeps its place.
bool claimCode(std::array<int, 256>& seenAt, int code, const GridBlock& block, const Reporter& report)
{
    if (seenAt[size_t(code)] != 0) {
        report.error(block.header.number, 1,
                     "code drawn twice; the first block is on line " + std::to_string(seenAt[size_t(code)]));
        return false;
    }
    seenAt[size_t(code)] = block.header.number;
    return true;
}

int lastLineOf(const GridSource& source)
{
    int last = 1;
    for (const GridLine& line : source.directives)
        last = std::max(last, line.number);
    for (const GridBlock& block : source.blocks)
        last = std::max(last, block.rows.empty() ? block.header.number : block.rows.back().number);
    return last;
}

// Face settings of the glyph sheet source.
struct FaceStyle {
    std::array<int, kCellHeight> ramp{};  // level of '#' by cell row
    int shadow = 0;                        // level of the drop shadow
    int flat = 0;                          // level of '#' in flat glyphs
    // Separate flags are needed because 0 is a valid level for shadow and flat, so the values
    // alone cannot show whether a setting was given.
    bool hasRamp = false, hasShadow = false, hasFlat = false;
};

struct SheetSettings {
    std::array<std::array<uint8_t, 3>, kSheetLevels> palette{};
    std::array<FaceStyle, kFaces> face;
};

std::optional<int> faceOf(std::string_view word)
{
    if (word == "bold")
        return 0;
    if (word == "light")
        return 1;
    return std::nullopt;
}

// Accepts 0 to 11, the entries the sheet's palette has. Callers use value only after a true
// result.
bool level(std::string_view word, int& value) { return parseNumber(word, value) && value >= 0 && value < kSheetLevels; }

// Directives may come in any order, and a later valid line replaces an earlier one for the same
// entry or face. Palette entries without a line stay black; the three settings of each face are
// required and checked at the end.
SheetSettings readSheetSettings(const GridSource& source, const Reporter& report)
{
    SheetSettings settings;
    for (const GridLine& line : source.directives) {
        const std::vector<std::string_view> w = splitWords(line.text);
        const auto bad = [&](const std::string& message) { report.error(line.number, 1, message); };
        if (w[0] == "palette") {
            int index = 0, r = 0, g = 0, b = 0;
            if (w.size() != 5 || !level(w[1], index) || !parseNumber(w[2], r) || !parseNumber(w[3], g) ||
                !parseNumber(w[4], b) || r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) {
                bad("write 'palette ENTRY RED GREEN BLUE', the entry 0..11, channels 0..255");
                continue;
            }
            settings.palette[size_t(index)] = {uint8_t(r), uint8_t(g), uint8_t(b)};
        } else if (w[0] == "ramp" || w[0] == "shadow" || w[0] == "flat") {
            const std::optional<int> face = w.size() >= 2 ? faceOf(w[1]) : std::nullopt;
            if (!face) {
                bad("write '" + std::string(w[0]) + " bold ...' or '" + std::string(w[0]) + " light ...'");
                continue;
            }
            FaceStyle& style = settings.face[size_t(*face)];
            if (w[0] == "ramp") {
                // The word count is tested first, as the loop reads up to w[13]: the setting, the
                // face and twelve levels.
                bool ok = w.size() == 2 + kCellHeight;
                for (size_t row = 0; ok && row < kCellHeight; ++row)
                    ok = level(w[2 + row], style.ramp[row]) && style.ramp[row] >= kFirstInkLevel;
                if (!ok)
                    bad("a ramp gives twelve ink levels 4..11, one per cell row");
                // A faulty ramp also clears the flag, so the face is reported again below as
                // lacking a ramp, even if an earlier line gave a good one.
                style.hasRamp = ok;
            } else {
                int value = 0;
                if (w.size() != 3 || !level(w[2], value)) {
                    bad("write '" + std::string(w[0]) + " " + std::string(w[1]) + " LEVEL', the level 0..11");
                    continue;
                }
                (w[0] == "shadow" ? style.shadow : style.flat) = value;
                (w[0] == "shadow" ? style.hasShadow : style.hasFlat) = true;
            }
        } else {
            bad("unknown setting '" + std::string(w[0]) + "'");
        }
    }
    for (int f = 0; f < kFaces; ++f) {
        const FaceStyle& style = settings.face[size_t(f)];
        const std::string name = f == 0 ? "bold" : "light";
        if (!style.hasRamp || !style.hasShadow || !style.hasFlat)
            report.error(1, 1, "the " + name + " face needs its 'ramp', 'shadow' and 'flat' settings");
    }
    return settings;
}

// Sheet value of one source character at a cell row; -1 for a character outside the legend.
int cellValue(char c, int row, bool flat, const FaceStyle& style)
{
    if (c == '.')
        return 0;
    // Only '#' depends on the face and the row; the digits and letters below name a level directly
    // and look the same in both faces.
    if (c == '#')
        return flat ? style.flat : style.ramp[size_t(row)];
    if (c >= '1' && c <= '9')
        return c - '0';
    // Levels 10 and 11 need a single character to keep one column per pixel, so 'a' is 10 and 'b'
    // is 11.
    if (c == 'a' || c == 'b')
        return 10 + (c - 'a');
    return -1;
}

using Cell = std::array<std::array<uint8_t, kCellWidth>, kCellHeight>;

// A drop shadow one pixel down and right of the ink, where the cell is still background. A
// one-pixel gap between two strokes stays dark, so counters and split marks stay open.
void addShadow(Cell& cell, int shadow)
{
    // Ink is tested on an untouched copy: a shadow level may itself be 4 or more, and would
    // otherwise count as ink and cast further shadows.
    const Cell source = cell;
    // Positions outside the cell count as no ink, so the neighbour tests below are valid at the
    // edges. Greys 1 to 3 cast no shadow.
    const auto ink = [&](int x, int y) {
        return x >= 0 && x < kCellWidth && y >= 0 && y < kCellHeight &&
               source[size_t(y)][size_t(x)] >= kFirstInkLevel;
    };
    // Row 0 and column 0 have no upper left neighbour inside the cell, so the loops start at 1.
    for (int y = 1; y < kCellHeight; ++y)
        for (int x = 1; x < kCellWidth; ++x) {
            // With strokes at x 2 and 4, the pixel at x 3 has ink on both sides and stays 0, even
            // if the stroke at x 2 also has ink one row up.
            const bool gap = (ink(x - 1, y) && ink(x + 1, y)) || (ink(x, y - 1) && ink(x, y + 1));
            if (source[size_t(y)][size_t(x)] == 0 && ink(x - 1, y - 1) && !gap)
                cell[size_t(y)][size_t(x)] = uint8_t(shadow);
        }
}

}  // namespace

issue::PaletteImage assembleGlyphSheet(std::string_view text, const std::string& file, Diagnostics& diagnostics)
{
    const Reporter report{file, diagnostics};
    const GridSource source = readGridSource(text, file, diagnostics);
    const SheetSettings settings = readSheetSettings(source, report);

    issue::PaletteImage sheet;
    sheet.width = kGlyphSheetWidth;
    sheet.height = kGlyphSheetHeight;
    // Everything starts as entry 0, so the place of a missing or rejected glyph stays background.
    sheet.pixels.assign(size_t(sheet.width) * size_t(sheet.height), 0);
    for (size_t i = 0; i < kSheetLevels; ++i)
        for (size_t c = 0; c < 3; ++c)
            sheet.palette[3 * i + c] = settings.palette[i][c];

    std::array<int, 256> seenAt{};
    for (const GridBlock& block : source.blocks) {
        const std::optional<int> code = blockCode(block, 33, 254, report);
        // The code is claimed before the rows are checked, so a badly drawn glyph is not reported
        // a second time as missing.
        if (!code || !claimCode(seenAt, *code, block, report))
            continue;
        bool flat = false;
        for (size_t i = 2; i < block.words.size(); ++i) {
            if (block.words[i] == "flat")
                flat = true;
            else
                report.error(block.header.number, 1, "unknown glyph flag '" + std::string(block.words[i]) + "'");
        }
        if (block.rows.size() != kCellHeight) {
            report.error(block.header.number, 1,
                         "a glyph has 12 rows, this one " + std::to_string(block.rows.size()));
            continue;
        }
        // Both faces are collected here first and copied to the sheet only when the whole glyph is
        // good, so a faulty one leaves no partial drawing.
        std::array<Cell, kFaces> cells{};
        bool ok = true;
        for (int y = 0; y < kCellHeight && ok; ++y) {
            const GridLine& row = block.rows[size_t(y)];
            const size_t lightStart = row.text.find_first_not_of(' ', kCellWidth);
            // The first space must be at index 9 and exactly nine characters must remain from the
            // light face's start. With two spaces between, the light face starts at 11 and the row
            // is 20 long: 20 - 11 = 9. The width of the gap is free.
            const bool shaped = row.text.size() >= kCellWidth && row.text.find(' ') == kCellWidth &&
                                lightStart != std::string_view::npos && row.text.size() - lightStart == kCellWidth;
            if (!shaped) {
                report.error(row.number, 1, "a row is nine pixels of the bold face, spaces, nine of the light face");
                ok = false;
                break;
            }
            for (int f = 0; f < kFaces && ok; ++f)
                for (int x = 0; x < kCellWidth; ++x) {
                    // An index into the source row, not the cell, so that the error below can name
                    // the column in the text, counted from 1.
                    const size_t column = (f == 0 ? 0 : lightStart) + size_t(x);
                    const int value = cellValue(row.text[column], y, flat, settings.face[size_t(f)]);
                    if (value < 0) {
                        report.error(row.number, int(column) + 1,
                                     "'" + std::string(1, row.text[column]) +
                                         "' is no pixel; use '.', '#', '1'..'9', 'a' or 'b'");
                        ok = false;
                        break;
                    }
                    cells[size_t(f)][size_t(y)][size_t(x)] = uint8_t(value);
                }
        }
        if (!ok)
            continue;
        for (int f = 0; f < kFaces; ++f) {
            Cell& cell = cells[size_t(f)];
            // Shadows need the finished cell, since they look at neighbours on all four sides.
            // Flat glyphs get none.
            if (!flat)
                addShadow(cell, settings.face[size_t(f)].shadow);
            const int row0 = f == 0 ? 0 : kLightFaceTop;
            // Cells are nine pixels wide, counted from code 32 and moved right by one: code 33
            // starts at column 10, code 65 at 298, and code 254 at 1999, ending at 2007 within the
            // 2048 columns.
            const int column0 = (*code - 32) * kCellWidth + 1;
            for (int y = 0; y < kCellHeight; ++y)
                for (int x = 0; x < kCellWidth; ++x)
                    sheet.pixels[size_t(row0 + y) * size_t(sheet.width) + size_t(column0 + x)] =
                        cell[size_t(y)][size_t(x)];
        }
    }
    checkCoverage(seenAt, 33, 254, lastLineOf(source), report);
    return sheet;
}

// Unlike the sheet assembler this writes pixels straight into the image, so a glyph with a fault
// in one row keeps what was copied before it.
issue::PaletteImage assembleBigFont(std::string_view text, const std::string& file, Diagnostics& diagnostics)
{
    const Reporter report{file, diagnostics};
    const GridSource source = readGridSource(text, file, diagnostics);
    for (const GridLine& line : source.directives)
        report.error(line.number, 1, "the intro font has no settings, only ': CODE CHARACTER' blocks");

    issue::PaletteImage font;
    font.width = kBigFontWidth;
    font.height = kBigFontHeight;
    font.pixels.assign(size_t(font.width) * size_t(font.height), 0);
    // Palette bytes lie as red, green, blue per entry, so entry 255 fills bytes 765 to 767. It
    // becomes white, the colour of the '#' pixels.
    for (size_t c = 0; c < 3; ++c)
        font.palette[3 * 255 + c] = 255;

    std::array<int, 256> seenAt{};
    for (const GridBlock& block : source.blocks) {
        const std::optional<int> code = blockCode(block, 33, 90, report);
        if (!code || !claimCode(seenAt, *code, block, report))
            continue;
        if (block.words.size() > 2)
            report.error(block.header.number, 1, "the intro font's glyphs take no flags");
        if (block.rows.size() != kBigGlyphSize) {
            report.error(block.header.number, 1,
                         "a glyph has 32 rows, this one " + std::to_string(block.rows.size()));
            continue;
        }
        for (int y = 0; y < kBigGlyphSize; ++y) {
            const GridLine& row = block.rows[size_t(y)];
            if (row.text.size() != kBigGlyphSize) {
                report.error(row.number, 1, "a row is 32 pixels of '.' and '#'");
                // A row of the wrong length ends this glyph, while a wrong character below ends
                // only its row and the next rows are still read.
                break;
            }
            for (int x = 0; x < kBigGlyphSize; ++x) {
                const char c = row.text[size_t(x)];
                if (c != '.' && c != '#') {
                    report.error(row.number, x + 1, "'" + std::string(1, c) + "' is no pixel; use '.' or '#'");
                    break;
                }
                // Glyphs are 32 columns apart, counted from code 32: code 65 starts at 1056, and
                // code 90 at 1856, which fills the 1888 columns exactly.
                font.pixels[size_t(y) * size_t(font.width) + size_t((*code - 32) * kBigGlyphSize + x)] =
                    c == '#' ? 255 : 0;
            }
        }
    }
    checkCoverage(seenAt, 33, 90, lastLineOf(source), report);
    return font;
}

}  // namespace quarnex::art

// Glyph and text drawing with the 9 x 12 font: each pixel is one sheet read and one colour
// table read; no arithmetic on colours at draw time.
#include "gfx/gfx.h"

#include <algorithm>
#include <climits>

namespace quarnex {
namespace {

// Where a glyph's pixels and colours come from: the sheet at its top-left cell pixel, and
// the colour table shifted to the colour index (entry v is then colours[v * 31]).
struct GlyphSource {
    const uint32_t* sheet;
    const uint32_t* colours;
};

// The acceptance test shared by the glyph drawers; firstCode is 32, or 33 for the page band.
bool findGlyph(const Font& font, int code, TextStyle style, int firstCode, GlyphSource& glyph)
{
    const int face = style.face;
    const int colour = style.colour;
    if ((face != 1 && face != 2) || colour < 1 || colour > 31)
        return false;
    if (font.glyphSheet.size() != size_t(kGlyphSheetWidth) * kGlyphSheetHeight ||
        font.colourTable.size() != size_t(kGlyphColourRows) * kGlyphColourColumns)
        return false;
    if (code < firstCode || code > 255)
        return false;
    const int row0 = face == 1 ? 0 : 14;
    const int column0 = (code - 32) * kGlyphCellWidth + 1;
    glyph.sheet = font.glyphSheet.data() + row0 * kGlyphSheetWidth + column0;
    glyph.colours = font.colourTable.data() + colour;
    return true;
}

// The cell's rows and columns (0..11, 0..8) that lie inside both a frame rectangle and the
// frame itself; empty when first > last.
struct CellSpan {
    int firstRow, lastRow, firstColumn, lastColumn;
};

CellSpan cellSpan(int x, int y, const ClipRect& clip)
{
    auto span = [](int origin, int low, int high, int size, int frameSize, int& first, int& last) {
        const long long lo = std::max<long long>({0, static_cast<long long>(low) - origin, -static_cast<long long>(origin)});
        const long long hi = std::min<long long>(
            {size - 1, static_cast<long long>(high) - origin, static_cast<long long>(frameSize) - 1 - origin});
        first = static_cast<int>(std::clamp<long long>(lo, 0, size));
        last = static_cast<int>(std::clamp<long long>(hi, -1, size - 1));
    };
    CellSpan cell{};
    span(y, clip.ymin, clip.ymax, kGlyphCellHeight, kFrameHeight, cell.firstRow, cell.lastRow);
    span(x, clip.xmin, clip.xmax, kGlyphCellWidth, kFrameWidth, cell.firstColumn, cell.lastColumn);
    return cell;
}

void drawOpaque(FrameBuffer& frame, const GlyphSource& glyph, int x, int y, const ClipRect& clip)
{
    const CellSpan cell = cellSpan(x, y, clip);
    for (int r = cell.firstRow; r <= cell.lastRow; ++r) {
        const uint32_t* source = glyph.sheet + r * kGlyphSheetWidth;
        uint32_t* row = frame.pixels.data() + (y + r) * kFrameWidth;
        for (int j = cell.firstColumn; j <= cell.lastColumn; ++j)
            row[x + j] = glyph.colours[source[j] * kGlyphColourColumns];
    }
}

}  // namespace

void drawGlyph(FrameBuffer& frame, const Font& font, int code, int x, int y, TextStyle style)
{
    GlyphSource glyph;
    if (findGlyph(font, code, style, 32, glyph))
        drawOpaque(frame, glyph, x, y, {INT_MIN, INT_MAX, INT_MIN, INT_MAX});
}

void drawGlyphInBand(FrameBuffer& frame, const Font& font, int code, int x, int y, const ClipRect& band,
                     TextStyle style)
{
    GlyphSource glyph;
    if (findGlyph(font, code, style, 33, glyph))
        drawOpaque(frame, glyph, x, y, band);
}

void drawGlyphClipped(FrameBuffer& frame, const Font& font, int code, int x, int y, const ClipRect& clip,
                      TextStyle style)
{
    GlyphSource glyph;
    if (!findGlyph(font, code, style, 32, glyph))
        return;
    const CellSpan cell = cellSpan(x, y, clip);
    for (int r = cell.firstRow; r <= cell.lastRow; ++r) {
        const uint32_t* source = glyph.sheet + r * kGlyphSheetWidth;
        uint32_t* row = frame.pixels.data() + (y + r) * kFrameWidth;
        for (int j = cell.firstColumn; j <= cell.lastColumn; ++j)
            if (const uint32_t v = source[j])
                row[x + j] = glyph.colours[v * kGlyphColourColumns];
    }
}

void drawText(FrameBuffer& frame, const Font& font, std::string_view s, int x, int y, TextStyle style)
{
    for (size_t i = 0; i < s.size(); ++i)
        drawGlyph(frame, font, static_cast<unsigned char>(s[i]), x + kGlyphCellWidth * static_cast<int>(i), y, style);
}

void drawTextClipped(FrameBuffer& frame, const Font& font, std::string_view s, int x, int y, const ClipRect& clip,
                     TextStyle style)
{
    for (size_t i = 0; i < s.size(); ++i)
        drawGlyphClipped(frame, font, static_cast<unsigned char>(s[i]), x + kGlyphCellWidth * static_cast<int>(i), y,
                         clip, style);
}

}  // namespace quarnex

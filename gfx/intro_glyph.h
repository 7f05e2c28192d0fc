// The pixel walk shared by the intro's big-font drawers.
#pragma once

#include "gfx/gfx.h"

#include <algorithm>
#include <bit>

namespace quarnex {

// Calls paint(c, r) for every pixel of the glyph at big-font column off drawn from frame
// column x: c is the glyph column (0..31), r the glyph row from the top (0..31). Columns
// that would land outside frame columns 1..798 are left out, so a shadow or highlight one
// pixel to the side stays inside the frame.
template <typename Paint>
void forEachGlyphPixel(const std::array<uint32_t, kBigFontWidth>& glyphRows, int off, int x, Paint&& paint)
{
    const int firstColumn = std::max(0, 1 - x);
    const int endColumn = std::min(kBigGlyphSize, kFrameWidth - 1 - x);
    for (int c = firstColumn; c < endColumn; ++c)
        for (uint32_t rows = glyphRows[size_t(off + c)]; rows; rows &= rows - 1)
            paint(c, std::countr_zero(rows));
}

}  // namespace quarnex

#include "gfx/gfx.h"

#include <algorithm>
#include <bit>

namespace quarnex {

void IntroScreen::drawIntroLines(std::span<const std::string_view, kIntroLines + 1> introLines)
{
    for (int i = 1; i <= kIntroLines; ++i)
        drawCentredLine(introLines[i], 33 * i + 60);
}

void IntroScreen::drawCentredLine(std::string_view s, int y)
{
    // Characters without a glyph still count for the centring but leave no gap.
    int x = 400 - 16 * static_cast<int>(s.size());
    for (char ch : s) {
        const int off = bigGlyphOffset(ch);
        if (off < 0)
            continue;
        drawBigGlyph(off, x, y);
        x += kBigGlyphSize;
    }
}

void IntroScreen::drawBigGlyph(int off, int x, int y)
{
    // Columns 1..798 only, so the shadow and highlight stay inside the frame.
    const int firstColumn = std::max(0, 1 - x);
    const int endColumn = std::min(kBigGlyphSize, kFrameWidth - 1 - x);
    for (int c = firstColumn; c < endColumn; ++c)
        for (uint32_t rows = glyphRows_[off + c]; rows; rows &= rows - 1) {
            const int r = std::countr_zero(rows);
            frame_.at(x + c + 1, y + r + 1) = 0x444444;
        }
    for (int c = firstColumn; c < endColumn; ++c)
        for (uint32_t rows = glyphRows_[off + c]; rows; rows &= rows - 1) {
            const int r = std::countr_zero(rows);
            frame_.at(x + c - 1, y + r - 1) = 0xFFFFFF;
        }
    for (int c = firstColumn; c < endColumn; ++c)
        for (uint32_t rows = glyphRows_[off + c]; rows; rows &= rows - 1) {
            const int r = std::countr_zero(rows);
            frame_.at(x + c, y + r) = rainbowRows[y + r];
        }
}

}  // namespace quarnex

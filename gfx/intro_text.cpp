#include "gfx/gfx.h"
#include "gfx/intro_glyph.h"

namespace quarnex {

void IntroScreen::drawIntroLines(std::span<const std::string_view, kIntroLines + 1> introLines) const
{
    for (int i = 1; i <= kIntroLines; ++i)
        drawCentredLine(introLines[i], 33 * i + 60);
}

void IntroScreen::drawCentredLine(std::string_view s, int y) const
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

void IntroScreen::drawBigGlyph(int off, int x, int y) const
{
    // Shadow, highlight, then the face in the rainbow colours of its rows.
    forEachGlyphPixel(glyphRows_, off, x, [&](int c, int r) { frame_.at(x + c + 1, y + r + 1) = 0x444444; });
    forEachGlyphPixel(glyphRows_, off, x, [&](int c, int r) { frame_.at(x + c - 1, y + r - 1) = 0xFFFFFF; });
    forEachGlyphPixel(glyphRows_, off, x, [&](int c, int r) { frame_.at(x + c, y + r) = rainbowRows[size_t(y + r)]; });
}

}  // namespace quarnex

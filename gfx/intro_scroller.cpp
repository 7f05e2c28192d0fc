#include "gfx/gfx.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace quarnex {

void IntroScreen::updateScroller(std::string_view introScrollText, double introStep, double now,
                                 double& scrollerPauseUntil)
{
    const double v = std::min(introStep, 5.0);
    if (now > scrollerPauseUntil)
        scrollerX -= v;
    const int length = static_cast<int>(introScrollText.size());
    if (scrollerX < -32) {
        ++scrollerPos;
        // "a" marks a pause of 4 s with the marker, drawn blank, at the left edge.
        if (scrollerPos <= length && introScrollText[scrollerPos - 1] == 'a')
            scrollerPauseUntil = now + 4;
        if (scrollerPos > length)
            scrollerPos = 1;
        scrollerX += 32;
    }
    // The window ends with the text; it never runs on into the text's start.
    const std::string_view window =
        scrollerPos <= length ? introScrollText.substr(scrollerPos - 1, kScrollerWindow) : std::string_view();
    drawScrollerText(window, static_cast<int>(std::floor(scrollerX)));
}

void IntroScreen::drawScrollerText(std::string_view s, int x)
{
    for (char ch : s) {
        const int off = ch == 'a' ? 0 : bigGlyphOffset(ch);
        if (off < 0)
            continue;
        drawWaveGlyph(off, x);
        x += kBigGlyphSize;
    }
}

void IntroScreen::drawWaveGlyph(int off, int x)
{
    // Columns 1..798 only, so the shadow and highlight stay inside the frame. Every column
    // has its own top row from the wave tables. The mirror shows source row 31 - r at row
    // t + r, upside down, and is cut below row 597.
    const int firstColumn = std::max(0, 1 - x);
    const int endColumn = std::min(kBigGlyphSize, kFrameWidth - 1 - x);
    for (int c = firstColumn; c < endColumn; ++c) {
        const int t = waveMirrorY[x + c];
        for (uint32_t rows = glyphRows_[off + c]; rows; rows &= rows - 1) {
            const int r = 31 - std::countr_zero(rows);
            if (t + r < 598)
                frame_.at(x + c + 1, t + r + 1) = mirrorRows[t + r + 20];
        }
    }
    for (int c = firstColumn; c < endColumn; ++c) {
        const int t = waveMirrorY[x + c];
        for (uint32_t rows = glyphRows_[off + c]; rows; rows &= rows - 1) {
            const int r = 31 - std::countr_zero(rows);
            if (t + r < 598)
                frame_.at(x + c - 1, t + r - 1) = mirrorRows[t + r - 20];
        }
    }
    for (int c = firstColumn; c < endColumn; ++c) {
        const int t = waveMirrorY[x + c];
        for (uint32_t rows = glyphRows_[off + c]; rows; rows &= rows - 1) {
            const int r = 31 - std::countr_zero(rows);
            if (t + r < 598)
                frame_.at(x + c, t + r) = mirrorRows[t + r];
        }
    }
    for (int c = firstColumn; c < endColumn; ++c) {
        const int t = waveTopY[x + c];
        for (uint32_t rows = glyphRows_[off + c]; rows; rows &= rows - 1)
            frame_.at(x + c + 1, t + std::countr_zero(rows) + 1) = 0x444444;
    }
    for (int c = firstColumn; c < endColumn; ++c) {
        const int t = waveTopY[x + c];
        for (uint32_t rows = glyphRows_[off + c]; rows; rows &= rows - 1)
            frame_.at(x + c - 1, t + std::countr_zero(rows) - 1) = 0xFFFFFF;
    }
    for (int c = firstColumn; c < endColumn; ++c) {
        const int t = waveTopY[x + c];
        for (uint32_t rows = glyphRows_[off + c]; rows; rows &= rows - 1) {
            const int r = std::countr_zero(rows);
            frame_.at(x + c, t + r) = gradientRows[t + r];
        }
    }
}

}  // namespace quarnex

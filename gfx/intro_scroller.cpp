#include "gfx/gfx.h"
#include "gfx/intro_glyph.h"

#include <algorithm>
#include <cmath>

namespace quarnex {
namespace {

// The mirror image is cut below this row.
constexpr int kMirrorEnd = 598;

}  // namespace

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
}

void IntroScreen::drawScroller(std::string_view introScrollText) const
{
    // The window ends with the text; it never runs on into the text's start.
    const int length = static_cast<int>(introScrollText.size());
    const std::string_view window =
        scrollerPos <= length ? introScrollText.substr(scrollerPos - 1, kScrollerWindow) : std::string_view();
    drawScrollerText(window, static_cast<int>(std::floor(scrollerX)));
}

void IntroScreen::drawScrollerText(std::string_view s, int x) const
{
    for (char ch : s) {
        const int off = ch == 'a' ? 0 : bigGlyphOffset(ch);
        if (off < 0)
            continue;
        drawWaveGlyph(off, x);
        x += kBigGlyphSize;
    }
}

void IntroScreen::drawWaveGlyph(int off, int x) const
{
    // Every column has its own top row from the wave tables. The mirror, drawn first, shows
    // glyph row 31 - r at row t + r, upside down, and is cut below row 597; then the glyph
    // itself: shadow, highlight and face, as the mirror.
    const auto mirrored = [&](int dx, int dy, int colourShift) {
        forEachGlyphPixel(glyphRows_, off, x, [&](int c, int r) {
            const int row = waveMirrorY[size_t(x + c)] + 31 - r;
            if (row < kMirrorEnd)
                frame_.at(x + c + dx, row + dy) = mirrorRows[size_t(row + colourShift)];
        });
    };
    mirrored(1, 1, 20);
    mirrored(-1, -1, -20);
    mirrored(0, 0, 0);
    forEachGlyphPixel(glyphRows_, off, x, [&](int c, int r) {
        frame_.at(x + c + 1, waveTopY[size_t(x + c)] + r + 1) = 0x444444;
    });
    forEachGlyphPixel(glyphRows_, off, x, [&](int c, int r) {
        frame_.at(x + c - 1, waveTopY[size_t(x + c)] + r - 1) = 0xFFFFFF;
    });
    forEachGlyphPixel(glyphRows_, off, x, [&](int c, int r) {
        const int row = waveTopY[size_t(x + c)] + r;
        frame_.at(x + c, row) = gradientRows[size_t(row)];
    });
}

}  // namespace quarnex

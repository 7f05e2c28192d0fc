/*
 * Writes basic shapes straight into a FrameBuffer: cleared frames, skin backgrounds, translucent
 * boxes, horizontal rules and shaded bands. Skin backgrounds are first composed from palette
 * images into skins.background, from where copySkinBackground replaces a whole frame. Only
 * drawRampBand clips, at the bottom edge, so elsewhere the coordinates must lie inside the frame.
 */
#include "gfx/gfx.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quarnex {

void clearFrame(FrameBuffer& frame)
{
    frame.pixels.fill(0);
}

void composeSkinBackgrounds(Skins& skins, int sx, int sy, int dx, int dy, int tx, int ty)
{
    const SkinImage& image1 = skins.image[1];
    const SkinImage& image2 = skins.image[2];
    // dx and dy are distances to the last column and row, not counts: sx = 10 with dx = 4 copies
    // five columns, 10 to 14.
    for (int r = sy; r <= sy + dy; ++r) {
        const int destRow = ty + (r - sy);
        for (int c = sx; c <= sx + dx; ++c) {
            const int destCol = tx + (c - sx);
            skins.background[1].at(destCol, destRow) = image1.palette[image1.indexImage[r * image1.width + c]];
            skins.background[2].at(destCol, destRow) = image2.palette[image2.indexImage[r * image2.width + c]];
        }
    }
}

void copySkinBackground(FrameBuffer& frame, const Skins& skins, int skin)
{
    frame.pixels = skins.background[skin == 1 ? 1 : 2].pixels;
}

void blendBox(FrameBuffer& frame, int x, int y, int dx, int dy, int alpha, Rgb rgb)
{
    // Weight 0 leaves every colour as it is.
    if (alpha == 0)
        return;
    const uint32_t colour = packColour(rgb);
    // Weights are out of 256, so alpha must lie in 0..256. At 128, a source channel of 255 over 0
    // gives 255 * 128 / 256 = 127, rounded down.
    const uint32_t h = static_cast<uint32_t>(alpha);
    const uint32_t srcRb = (colour & 0xFF00FF) * h;
    const uint32_t srcG = (colour & 0xFF00) * h;
#if defined(__SSE2__)
    // Four pixels at a time, a channel per 16-bit lane: s * h + d * (256 - h) stays below 2^16,
    // so each lane's floor((...) / 256) equals the packed arithmetic below.
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightedSource =
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero), _mm_set1_epi16(short(h)));
    const __m128i destinationWeight = _mm_set1_epi16(short(256 - h));
    const __m128i channels = _mm_set1_epi32(0xFFFFFF);
#endif
    for (int row = y; row <= y + dy; ++row) {
        uint32_t* pixel = &frame.at(x, row);
        int col = 0;
#if defined(__SSE2__)
        // A row has dx + 1 pixels: with dx = 9, two groups of four are done here and the loop
        // below finishes the last two.
        for (; col + 4 <= dx + 1; col += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel + col));
            const __m128i low = _mm_srli_epi16(
                _mm_add_epi16(weightedSource, _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), destinationWeight)), 8);
            const __m128i high = _mm_srli_epi16(
                _mm_add_epi16(weightedSource, _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), destinationWeight)), 8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + col), _mm_and_si128(_mm_packus_epi16(low, high), channels));
        }
#endif
        for (; col <= dx; ++col) {
            const uint32_t d = pixel[col];
            // Red and blue share one multiplication because the free byte above each takes its
            // product's upper half. The mask drops the fractions, which the shift would otherwise
            // push into the neighbouring channel.
            const uint32_t rb = (srcRb + (d & 0xFF00FF) * (256 - h)) & 0xFF00FF00;
            const uint32_t g = (srcG + (d & 0xFF00) * (256 - h)) & 0xFF0000;
            pixel[col] = (rb | g) >> 8;
        }
    }
}

namespace {

struct RuleColours {
    uint32_t centre;
    uint32_t edge;
};

constexpr RuleColours kSolidRules[8] = {
    {0, 0},
    {0xFFFFFF, 0x888888},
    {0xFF0000, 0x880000},
    {0x00FF00, 0x008800},
    {0x0000FF, 0x000088},
    {0xFFFF00, 0x888800},
    {0x00FFFF, 0x008888},
    {0xFF00FF, 0x880088},
};

// Fills rainbow's offsets up to n for the phase, keeping those already worked out for it.
const RainbowColours& rainbowColours(RainbowColours& colours, double readerPhase, int n)
{
    assert(n >= 0 && n <= kFrameWidth);
    // A new phase discards the cache; within one phase a longer rule extends it and a shorter one
    // computes nothing.
    if (colours.phase != readerPhase) {
        colours.phase = readerPhase;
        colours.computed = 0;
    }
    // i is a reference to computed, so the loop itself moves the cache's fill mark: after n = 10
    // it stands at 11.
    for (int& i = colours.computed; i <= n; ++i) {
        const double t = readerPhase + i;
        const double sr = std::sin(t * 0.01);
        const double sg = std::sin(t * 0.012 + 0.96);
        const double sb = std::sin(t * 0.013 + 2.47);
        colours.centre[size_t(i)] = packColour(nearest(sr * 124 + 125), nearest(sg * 124 + 125), nearest(sb * 124 + 125));
        colours.edge[size_t(i)] = packColour(nearest(sr * 64 + 65), nearest(sg * 64 + 65), nearest(sb * 64 + 65));
    }
    return colours;
}

}  // namespace

void drawRule(FrameBuffer& frame, RainbowColours& rainbow, int y, int x, int n, int style, double readerPhase)
{
    if (style >= 1 && style <= 7) {
        const RuleColours colours = kSolidRules[style];
        std::fill_n(&frame.at(x, y - 1), n, colours.edge);
        std::fill_n(&frame.at(x, y), n, colours.centre);
        std::fill_n(&frame.at(x, y + 1), n, colours.edge);
        return;
    }
    if (style != 8)
        return;
    // The rainbow covers n + 1 pixels, x to x + n, where the solid styles cover n.
    const RainbowColours& colours = rainbowColours(rainbow, readerPhase, n);
    for (int i = 0; i <= n; ++i) {
        frame.at(x + i, y - 1) = colours.edge[i];
        frame.at(x + i, y) = colours.centre[i];
        frame.at(x + i, y + 1) = colours.edge[i];
    }
}

void drawRampBand(FrameBuffer& frame, int step, int y)
{
    int v = 0;
    for (int r = 0; r < 32; ++r) {
        // Sixteen rows go up and sixteen down: with step 14, v reaches 224 at r = 15 and is back
        // at 0 at r = 31. A step above 15 would spill out of the lowest byte.
        v += r <= 15 ? step : -step;
        if (y + r < kFrameHeight)
            std::fill_n(&frame.at(0, y + r), kFrameWidth, static_cast<uint32_t>(v));
    }
}

}  // namespace quarnex

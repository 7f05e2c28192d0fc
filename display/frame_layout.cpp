// Where the frame lands on the screen, which frame pixel the pointer is over, and the
// reference scaler that the real window's pictures are checked against.
#include "display/frame_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quarnex {

namespace {

// floor(numerator / denominator) for a positive denominator.
int64_t floorDivide(int64_t numerator, int64_t denominator)
{
    const int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && numerator < 0) ? quotient - 1 : quotient;
}

FrameLayout centred(int width, int height, int drawableWidth, int drawableHeight)
{
    return {.x = (drawableWidth - width) / 2, .y = (drawableHeight - height) / 2, .width = width, .height = height};
}

// The largest rectangle of the frame's shape that fits, each side rounded to the nearest pixel.
FrameLayout fitted(int drawableWidth, int drawableHeight, int frameWidth, int frameHeight)
{
    const int64_t w = drawableWidth;
    const int64_t h = drawableHeight;
    if (w * frameHeight >= h * frameWidth) {
        const int width = int((2 * h * frameWidth + frameHeight) / (2 * frameHeight));
        return centred(std::max(width, 1), drawableHeight, drawableWidth, drawableHeight);
    }
    const int height = int((2 * w * frameHeight + frameWidth) / (2 * frameWidth));
    return centred(drawableWidth, std::max(height, 1), drawableWidth, drawableHeight);
}

}  // namespace

FrameLayout layoutFrame(ScaleMode mode, int drawableWidth, int drawableHeight, int frameWidth, int frameHeight)
{
    if (drawableWidth < 1 || drawableHeight < 1 || frameWidth < 1 || frameHeight < 1)
        return {};
    const int wholeFactor = std::min(drawableWidth / frameWidth, drawableHeight / frameHeight);
    FrameLayout layout = fitted(drawableWidth, drawableHeight, frameWidth, frameHeight);
    const bool exactFit = layout.width == frameWidth && layout.height == frameHeight;
    switch (mode) {
    case ScaleMode::kNearest:
        break;
    case ScaleMode::kSmooth:
        layout.smoothStep = !exactFit;
        break;
    case ScaleMode::kInteger:
        if (wholeFactor >= 1) {
            layout = centred(frameWidth * wholeFactor, frameHeight * wholeFactor, drawableWidth, drawableHeight);
            layout.prescale = wholeFactor;
            break;
        }
        // Smaller than the frame: no whole factor fits, so the frame is shrunk smoothly.
        layout.smoothStep = true;
        break;
    case ScaleMode::kSharp:
        // Below twice the size the whole factor would be 1, and the smooth step alone would
        // blur every edge: enlarging twice and smoothing down keeps the blur to one pixel.
        layout.prescale = layout.width > frameWidth ? std::max(wholeFactor, 2) : 1;
        layout.smoothStep = layout.width != frameWidth * layout.prescale || layout.height != frameHeight * layout.prescale;
        break;
    }
    return layout;
}

FramePoint framePixelAt(const FrameLayout& layout, int frameWidth, int frameHeight, int drawableWidth,
                        int drawableHeight, int windowWidth, int windowHeight, int x, int y)
{
    if (layout.width < 1 || layout.height < 1 || windowWidth < 1 || windowHeight < 1)
        return {};
    // The point's centre in drawable pixels is (2x + 1) * drawable / (2 * window); its frame
    // column is floor((centre - layout.x) * frame / layout.width), kept in integers.
    const auto axis = [](int position, int drawable, int window, int origin, int extent, int frame) {
        const int64_t numerator =
            (int64_t(2 * int64_t(position) + 1) * drawable - 2 * int64_t(origin) * window) * frame;
        const int64_t pixel = floorDivide(numerator, 2 * int64_t(window) * extent);
        return int(std::clamp<int64_t>(pixel, 0, frame - 1));
    };
    return {axis(x, drawableWidth, windowWidth, layout.x, layout.width, frameWidth),
            axis(y, drawableHeight, windowHeight, layout.y, layout.height, frameHeight)};
}

std::vector<uint32_t> scaleFrame(const uint32_t* frame, int frameWidth, int frameHeight, const FrameLayout& layout,
                                 int drawableWidth, int drawableHeight)
{
    std::vector<uint32_t> out(size_t(std::max(drawableWidth, 0)) * size_t(std::max(drawableHeight, 0)), 0);
    if (layout.width < 1 || layout.height < 1)
        return out;
    // The whole-factor stage, read through a function instead of being stored.
    const int k = layout.prescale;
    const int sourceWidth = frameWidth * k;
    const int sourceHeight = frameHeight * k;
    const auto source = [&](int sx, int sy) {
        return frame[size_t(sy / k) * size_t(frameWidth) + size_t(sx / k)];
    };
    for (int j = 0; j < layout.height; ++j) {
        const int dy = layout.y + j;
        if (dy < 0 || dy >= drawableHeight)
            continue;
        for (int i = 0; i < layout.width; ++i) {
            const int dx = layout.x + i;
            if (dx < 0 || dx >= drawableWidth)
                continue;
            uint32_t pixel = 0;
            if (!layout.smoothStep) {
                const int sx = int((int64_t(2 * i + 1) * sourceWidth) / (2 * int64_t(layout.width)));
                const int sy = int((int64_t(2 * j + 1) * sourceHeight) / (2 * int64_t(layout.height)));
                pixel = source(sx, sy);
            } else {
                const double u = (i + 0.5) * sourceWidth / layout.width - 0.5;
                const double v = (j + 0.5) * sourceHeight / layout.height - 0.5;
                const double u0 = std::floor(u);
                const double v0 = std::floor(v);
                const double fu = u - u0;
                const double fv = v - v0;
                const int x0 = std::clamp(int(u0), 0, sourceWidth - 1);
                const int x1 = std::clamp(int(u0) + 1, 0, sourceWidth - 1);
                const int y0 = std::clamp(int(v0), 0, sourceHeight - 1);
                const int y1 = std::clamp(int(v0) + 1, 0, sourceHeight - 1);
                const uint32_t a = source(x0, y0), b = source(x1, y0), c = source(x0, y1), d = source(x1, y1);
                for (int shift = 0; shift <= 16; shift += 8) {
                    const auto channel = [shift](uint32_t p) { return double((p >> shift) & 0xFF); };
                    const double top = channel(a) + fu * (channel(b) - channel(a));
                    const double bottom = channel(c) + fu * (channel(d) - channel(c));
                    const double value = top + fv * (bottom - top);
                    pixel |= uint32_t(std::lround(value)) << shift;
                }
            }
            out[size_t(dy) * size_t(drawableWidth) + size_t(dx)] = pixel;
        }
    }
    return out;
}

}  // namespace quarnex

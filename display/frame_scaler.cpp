// The software scaler: per-axis tables of the frame pixels each screen pixel samples, made
// once per layout by the same rules as scaleFrame.
#include "display/display.h"

#include <algorithm>
#include <cmath>

namespace quarnex {

namespace {

// The weight 1.0 in 16-bit fixed point.
constexpr uint32_t kOne = 65536;

}  // namespace

// Rebuilds both tables only when an input of tapsOf has changed. A new layout field that affects
// sampling must also be compared in same, or stale tables stay in use.
void FrameScaler::prepare(int frameWidth, int frameHeight, const FrameLayout& layout)
{
    const auto same = [](const FrameLayout& a, const FrameLayout& b) {
        return a.width == b.width && a.height == b.height && a.prescale == b.prescale && a.smoothStep == b.smoothStep;
    };
    if (frameWidth == frameWidth_ && frameHeight == frameHeight_ && same(layout, layout_) && !columns_.empty())
        return;
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    layout_ = layout;
    columns_ = tapsOf(layout.width, frameWidth, layout.prescale, layout.smoothStep);
    rows_ = tapsOf(layout.height, frameHeight, layout.prescale, layout.smoothStep);
}

// Writes layout.width * layout.height pixels to out without gaps between rows; frame rows are
// frameWidth pixels apart.
void FrameScaler::scale(const uint32_t* frame, int frameWidth, int frameHeight, const FrameLayout& layout,
                        uint32_t* out)
{
    if (layout.width < 1 || layout.height < 1 || frameWidth < 1 || frameHeight < 1)
        return;
    prepare(frameWidth, frameHeight, layout);
    const auto width = static_cast<size_t>(frameWidth);
    for (const Tap& row : rows_) {
        const uint32_t* top = frame + static_cast<size_t>(row.first) * width;
        if (!layout.smoothStep) {
            for (const Tap& column : columns_)
                *out++ = top[column.first] & 0xFFFFFF;
            continue;
        }
        const uint32_t* bottom = frame + static_cast<size_t>(row.second) * width;
        // The weights are 64 bits wide because a channel times both weights reaches 255 * 2^32.
        const uint64_t wy = row.weight;
        for (const Tap& column : columns_) {
            const uint64_t wx = column.weight;
            const uint32_t a = top[column.first], b = top[column.second];
            const uint32_t c = bottom[column.first], d = bottom[column.second];
            uint32_t pixel = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const auto channel = [shift](uint32_t p) { return uint64_t((p >> shift) & 0xFF); };
                const uint64_t upper = channel(a) * (kOne - wx) + channel(b) * wx;
                const uint64_t lower = channel(c) * (kOne - wx) + channel(d) * wx;
                const uint64_t value = upper * (kOne - wy) + lower * wy;
                // Both weights together scale by 2^32, and adding 2^31 rounds to nearest. Halfway
                // between 0 and 255 (wx 32768, wy 0) the sum is 127.5 * 2^32, which gives 128.
                pixel |= static_cast<uint32_t>((value + (uint64_t(1) << 31)) >> 32) << shift;
            }
            *out++ = pixel;
        }
    }
}

std::vector<FrameScaler::Tap> FrameScaler::tapsOf(int extent, int frame, int prescale, bool smooth)
{
    std::vector<Tap> taps(static_cast<size_t>(extent));
    const int source = frame * prescale;
    for (int i = 0; i < extent; ++i) {
        Tap& tap = taps[static_cast<size_t>(i)];
        if (!smooth) {
            // Takes the source pixel under the centre of screen pixel i. With frame 4, prescale 1
            // and extent 6 the taps are 0, 1, 1, 2, 3, 3.
            const auto at = static_cast<int>((int64_t(2 * i + 1) * source) / (2 * int64_t(extent)));
            tap.first = tap.second = at / prescale;
            continue;
        }
        // Blends in a frame enlarged prescale times, so only screen pixels near a frame pixel's
        // border mix two. With frame 2, prescale 2 and extent 6, i = 1 gives u = 0.5 and both taps
        // 0; i = 2 gives u = 1.17, taps 0 and 1, weight 10923.
        const double u = (i + 0.5) * source / extent - 0.5;
        const double u0 = std::floor(u);
        // At the edges u0 can be -1 or its neighbour can be source; clamping puts both taps on the
        // edge pixel, where the weight no longer matters.
        tap.first = std::clamp(static_cast<int>(u0), 0, source - 1) / prescale;
        tap.second = std::clamp(static_cast<int>(u0) + 1, 0, source - 1) / prescale;
        tap.weight = static_cast<uint32_t>(std::lround((u - u0) * kOne));
    }
    return taps;
}

}  // namespace quarnex

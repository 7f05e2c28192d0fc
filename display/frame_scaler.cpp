// The software scaler: per-axis tables of the frame pixels each screen pixel samples, made
// once per layout by the same rules as scaleFrame, then two separable passes in integers.
// Lanes are signed 16-bit 8.7 fixed point and weights 15-bit, so every mix is one
// multiply-add of 16-bit pairs into 32 bits: SSE2 where the machine has it, the same
// arithmetic lane by lane elsewhere, with the same results.
#include "display/frame_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#define QUARNEX_SCALER_SSE2 1
#endif

namespace quarnex {

namespace {

constexpr int kOne = 32768;
constexpr int kFraction = 7;
constexpr size_t kLanes = 4;

// A frame row as 8.7 lanes B, G, R, 0.
void expandRow(const uint32_t* source, int width, int16_t* lanes)
{
    for (int x = 0; x < width; ++x) {
        const uint32_t pixel = source[x];
        lanes[0] = int16_t((pixel & 0xFF) << kFraction);
        lanes[1] = int16_t(((pixel >> 8) & 0xFF) << kFraction);
        lanes[2] = int16_t(((pixel >> 16) & 0xFF) << kFraction);
        lanes[3] = 0;
        lanes += kLanes;
    }
}

// Four lanes of a and b mixed by weight (1..32767 of b), rounded to 8.7.
void mixLanes(const int16_t* a, const int16_t* b, int weight, int16_t* out)
{
#ifdef QUARNEX_SCALER_SSE2
    const __m128i pairs = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
    const __m128i weights = _mm_set1_epi32((kOne - weight) | (weight << 16));
    const __m128i sums = _mm_add_epi32(_mm_madd_epi16(pairs, weights), _mm_set1_epi32(kOne / 2));
    const __m128i mixed = _mm_srai_epi32(sums, 15);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(mixed, mixed));
#else
    for (size_t lane = 0; lane < kLanes; ++lane)
        out[lane] = int16_t((a[lane] * (kOne - weight) + b[lane] * weight + kOne / 2) >> 15);
#endif
}

// One 8.7 lane rounded to 8 bits.
uint8_t roundedLane(int lane)
{
    return uint8_t((lane + (1 << (kFraction - 1))) >> kFraction);
}

// A lane of top and bottom mixed by weight, rounded to 8 bits.
uint8_t blendedLane(int top, int bottom, int weight)
{
    return uint8_t((top * (kOne - weight) + bottom * weight + (1 << 21)) >> 22);
}

// An output row from one scaled row: every lane rounded to 8 bits. The byte order of the
// lanes is that of a little-endian 0x00RRGGBB pixel.
void roundRow(const int16_t* lanes, uint8_t* out, size_t count)
{
    size_t i = 0;
#ifdef QUARNEX_SCALER_SSE2
    const __m128i half = _mm_set1_epi16(1 << (kFraction - 1));
    for (; i + 16 <= count; i += 16) {
        const __m128i low = _mm_srli_epi16(
            _mm_add_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + i)), half), kFraction);
        const __m128i high = _mm_srli_epi16(
            _mm_add_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + i + 8)), half), kFraction);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i)
        out[i] = roundedLane(lanes[i]);
}

// An output row between two scaled rows: every lane top * (1 - w) + bottom * w, rounded.
void blendRows(const int16_t* top, const int16_t* bottom, int weight, uint8_t* out, size_t count)
{
    size_t i = 0;
#ifdef QUARNEX_SCALER_SSE2
    const __m128i weights = _mm_set1_epi32((kOne - weight) | (weight << 16));
    const __m128i half = _mm_set1_epi32(1 << 21);
    const auto blend8 = [&](size_t at) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + at));
        const __m128i low = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(t, b), weights), half), 22);
        const __m128i high = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(t, b), weights), half), 22);
        return _mm_packs_epi32(low, high);
    };
    for (; i + 16 <= count; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(blend8(i), blend8(i + 8)));
#endif
    for (; i < count; ++i)
        out[i] = blendedLane(top[i], bottom[i], weight);
}

}  // namespace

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
    expanded_.assign(size_t(frameWidth) * kLanes, 0);
    for (ScaledRow& row : scaled_)
        row.lanes.assign(size_t(layout.width) * kLanes, 0);
}

// The frame row scaled across, made in the slot that does not hold the row keep.
const FrameScaler::ScaledRow& FrameScaler::scaledRow(const uint32_t* frame, int frameRow, int keep)
{
    for (const ScaledRow& row : scaled_) {
        if (row.frameRow == frameRow)
            return row;
    }
    ScaledRow& row = scaled_[0].frameRow == keep ? scaled_[1] : scaled_[0];
    row.frameRow = frameRow;
    expandRow(frame + size_t(frameRow) * size_t(frameWidth_), frameWidth_, expanded_.data());
    const int16_t* source = expanded_.data();
    int16_t* lanes = row.lanes.data();
    for (const Tap& column : columns_) {
        const int16_t* first = source + size_t(column.first) * kLanes;
        if (column.weight == 0)
            std::memcpy(lanes, first, kLanes * sizeof(int16_t));
        else
            mixLanes(first, source + size_t(column.second) * kLanes, column.weight, lanes);
        lanes += kLanes;
    }
    return row;
}

// A nearest-neighbour output row.
void FrameScaler::sampledRow(const uint32_t* frame, int frameRow, uint32_t* out) const
{
    const uint32_t* source = frame + size_t(frameRow) * size_t(frameWidth_);
    for (const Tap& column : columns_)
        *out++ = source[column.first] & 0xFFFFFF;
}

void FrameScaler::scale(const uint32_t* frame, int frameWidth, int frameHeight, const FrameLayout& layout,
                        uint32_t* out)
{
    scale(frame, frameWidth, frameHeight, layout, out, size_t(std::max(layout.width, 0)) * sizeof(uint32_t));
}

void FrameScaler::scale(const uint32_t* frame, int frameWidth, int frameHeight, const FrameLayout& layout,
                        uint32_t* out, size_t rowPitch)
{
    if (layout.width < 1 || layout.height < 1 || frameWidth < 1 || frameHeight < 1)
        return;
    prepare(frameWidth, frameHeight, layout);
    for (ScaledRow& row : scaled_)
        row.frameRow = -1;
    auto* target = reinterpret_cast<uint8_t*>(out);
    const size_t rowBytes = size_t(layout.width) * sizeof(uint32_t);
    const size_t lanes = size_t(layout.width) * kLanes;
    // The last output row made from one frame row alone, copied while the next ones repeat it.
    const uint8_t* previous = nullptr;
    int previousRow = -1;
    for (const Tap& row : rows_) {
        if (row.weight != 0) {
            const ScaledRow& top = scaledRow(frame, row.first, row.second);
            const ScaledRow& bottom = scaledRow(frame, row.second, row.first);
            blendRows(top.lanes.data(), bottom.lanes.data(), row.weight, target, lanes);
            previous = nullptr;
        } else if (previous != nullptr && previousRow == row.first) {
            std::memcpy(target, previous, rowBytes);
        } else {
            if (layout.smoothStep)
                roundRow(scaledRow(frame, row.first, -1).lanes.data(), target, lanes);
            else
                sampledRow(frame, row.first, reinterpret_cast<uint32_t*>(target));
            previous = target;
            previousRow = row.first;
        }
        target += rowPitch;
    }
}

std::vector<FrameScaler::Tap> FrameScaler::tapsOf(int extent, int frame, int prescale, bool smooth)
{
    std::vector<Tap> taps(static_cast<size_t>(extent));
    const int source = frame * prescale;
    for (int i = 0; i < extent; ++i) {
        Tap& tap = taps[static_cast<size_t>(i)];
        if (!smooth) {
            const auto at = static_cast<int>((int64_t(2 * i + 1) * source) / (2 * int64_t(extent)));
            tap.first = tap.second = at / prescale;
            continue;
        }
        const double u = (i + 0.5) * source / extent - 0.5;
        const double u0 = std::floor(u);
        tap.first = std::clamp(static_cast<int>(u0), 0, source - 1) / prescale;
        tap.second = std::clamp(static_cast<int>(u0) + 1, 0, source - 1) / prescale;
        const auto weight = static_cast<int>(std::lround((u - u0) * kOne));
        // Both samples on one frame pixel, or all the weight on one of them: a single sample.
        if (tap.first == tap.second || weight == 0)
            tap.second = tap.first;
        else if (weight >= kOne)
            tap.first = tap.second;
        else
            tap.weight = weight;
    }
    return taps;
}

}  // namespace quarnex

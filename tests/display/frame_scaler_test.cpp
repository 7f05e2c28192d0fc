#include "display/frame_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace quarnex {
namespace {

// A frame of random pixels with random top bytes, which carry no meaning.
std::vector<uint32_t> noiseFrame(int width, int height)
{
    // The fixed seed gives the same frame on every run, so a mismatch can be reproduced.
    std::mt19937 random(5);
    std::vector<uint32_t> frame(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (uint32_t& pixel : frame)
        pixel = static_cast<uint32_t>(random());
    return frame;
}

// The software scaler as it was before it became separable: four samples a pixel, each
// channel mixed in 64-bit integers with weights in 1/65536 steps. The fast scaler must stay
// within one step of it per channel.
std::vector<uint32_t> previousScaler(const uint32_t* frame, int frameWidth, int frameHeight, const FrameLayout& layout)
{
    constexpr uint64_t kOne = 65536;
    struct Tap {
        int first = 0;
        int second = 0;
        uint64_t weight = 0;
    };
    const auto tapsOf = [&](int extent, int frameExtent) {
        std::vector<Tap> taps(static_cast<size_t>(extent));
        const int source = frameExtent * layout.prescale;
        for (int i = 0; i < extent; ++i) {
            Tap& tap = taps[static_cast<size_t>(i)];
            if (!layout.smoothStep) {
                const auto at = static_cast<int>((int64_t(2 * i + 1) * source) / (2 * int64_t(extent)));
                tap.first = tap.second = at / layout.prescale;
                continue;
            }
            const double u = (i + 0.5) * source / extent - 0.5;
            const double u0 = std::floor(u);
            tap.first = std::clamp(static_cast<int>(u0), 0, source - 1) / layout.prescale;
            tap.second = std::clamp(static_cast<int>(u0) + 1, 0, source - 1) / layout.prescale;
            tap.weight = static_cast<uint64_t>(std::lround((u - u0) * double(kOne)));
        }
        return taps;
    };
    const std::vector<Tap> columns = tapsOf(layout.width, frameWidth);
    const std::vector<Tap> rows = tapsOf(layout.height, frameHeight);
    std::vector<uint32_t> out;
    out.reserve(columns.size() * rows.size());
    for (const Tap& row : rows) {
        const uint32_t* top = frame + static_cast<size_t>(row.first) * static_cast<size_t>(frameWidth);
        const uint32_t* bottom = frame + static_cast<size_t>(row.second) * static_cast<size_t>(frameWidth);
        for (const Tap& column : columns) {
            if (!layout.smoothStep) {
                out.push_back(top[column.first] & 0xFFFFFF);
                continue;
            }
            const uint32_t a = top[column.first], b = top[column.second];
            const uint32_t c = bottom[column.first], d = bottom[column.second];
            uint32_t pixel = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const auto channel = [shift](uint32_t p) { return uint64_t((p >> shift) & 0xFF); };
                const uint64_t upper = channel(a) * (kOne - column.weight) + channel(b) * column.weight;
                const uint64_t lower = channel(c) * (kOne - column.weight) + channel(d) * column.weight;
                const uint64_t value = upper * (kOne - row.weight) + lower * row.weight;
                pixel |= static_cast<uint32_t>((value + (uint64_t(1) << 31)) >> 32) << shift;
            }
            out.push_back(pixel);
        }
    }
    return out;
}

// The largest difference of one channel between two pictures of the same size.
int worstChannelStep(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift <= 16; shift += 8)
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    return worst;
}

// A frame of hard edges as the magazine draws them: black and white stripes of every width
// from 1 to 7 pixels across and down, where weight errors show most.
std::vector<uint32_t> edgeFrame(int width, int height)
{
    // Stripes of widths 1, 2, ..., 7 over and over: whether p lies on an odd one.
    const auto onOddStripe = [](int p) {
        int stripe = 0;
        for (p %= 28; p > stripe; p -= stripe + 1)
            ++stripe;
        return stripe % 2 == 1;
    };
    std::vector<uint32_t> frame(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                onOddStripe(x) != onOddStripe(y) ? 0xFFFFFF : 0x000000;
    return frame;
}

// Every mode on the screens the magazine meets, from shrunk to 4K, on noise and on hard
// edges: the separable scaler is within one step of the previous one per channel, and equal
// to it wherever nothing is blended.
TEST(FrameScalerTest, StaysWithinOneStepOfThePreviousScaler)
{
    constexpr int kW = 800;
    constexpr int kH = 600;
    const std::vector<uint32_t> noise = noiseFrame(kW, kH);
    const std::vector<uint32_t> edges = edgeFrame(kW, kH);
    struct Case {
        int width;
        int height;
    };
    const Case screens[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1366, 768},
                            {1920, 1080}, {2560, 1440}, {3840, 2160}};
    FrameScaler scaler;
    for (const ScaleMode mode : {ScaleMode::kSharp, ScaleMode::kInteger, ScaleMode::kNearest, ScaleMode::kSmooth}) {
        for (const Case& screen : screens) {
            const FrameLayout layout = layoutFrame(mode, screen.width, screen.height, kW, kH);
            for (const std::vector<uint32_t>* frame : {&noise, &edges}) {
                SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << " on " << screen.width << " x "
                                                << screen.height << (frame == &noise ? ", noise" : ", edges"));
                const std::vector<uint32_t> previous = previousScaler(frame->data(), kW, kH, layout);
                std::vector<uint32_t> scaled(previous.size());
                scaler.scale(frame->data(), kW, kH, layout, scaled.data());
                EXPECT_LE(worstChannelStep(previous, scaled), layout.smoothStep ? 1 : 0);
            }
        }
    }
}

// Rows written a pitch apart, as into a window surface, hold the same pixels and leave the
// padding between them alone.
TEST(FrameScalerTest, WritesRowsAPitchApart)
{
    constexpr int kW = 80;
    constexpr int kH = 60;
    const std::vector<uint32_t> frame = noiseFrame(kW, kH);
    for (const ScaleMode mode : {ScaleMode::kSharp, ScaleMode::kNearest}) {
        const FrameLayout layout = layoutFrame(mode, 250, 170, kW, kH);
        FrameScaler scaler;
        std::vector<uint32_t> packed(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height));
        scaler.scale(frame.data(), kW, kH, layout, packed.data());
        const size_t pitch = static_cast<size_t>(layout.width) + 3;
        std::vector<uint32_t> padded(pitch * static_cast<size_t>(layout.height), 0xDEADBEEF);
        scaler.scale(frame.data(), kW, kH, layout, padded.data(), pitch * sizeof(uint32_t));
        for (int y = 0; y < layout.height; ++y) {
            const uint32_t* row = padded.data() + static_cast<size_t>(y) * pitch;
            ASSERT_TRUE(std::equal(row, row + layout.width, packed.data() + static_cast<size_t>(y * layout.width)))
                << "row " << y;
            ASSERT_TRUE(std::all_of(row + layout.width, row + pitch, [](uint32_t p) { return p == 0xDEADBEEF; }));
        }
    }
}

// The software scaler draws what the reference scaler draws inside the frame's rectangle:
// exactly without a smooth step, each channel within 1 with one.
TEST(FrameScalerTest, MatchesTheReferenceScalerInEveryMode)
{
    constexpr int kW = 80;
    constexpr int kH = 60;
    const std::vector<uint32_t> frame = noiseFrame(kW, kH);
    struct Case {
        ScaleMode mode;
        int width;
        int height;
    };
    // The sizes cover exact fit, enlarging, shrinking (50 x 37) and windows of another shape than
    // 4:3, such as 192 x 108, where the rectangle does not fill the window.
    const Case cases[] = {
        {ScaleMode::kSharp, 80, 60},    {ScaleMode::kSharp, 120, 90},   {ScaleMode::kSharp, 192, 108},
        {ScaleMode::kSharp, 257, 193},  {ScaleMode::kSharp, 50, 37},    {ScaleMode::kInteger, 256, 144},
        {ScaleMode::kInteger, 60, 45},  {ScaleMode::kNearest, 144, 81}, {ScaleMode::kNearest, 333, 250},
        {ScaleMode::kSmooth, 144, 108}, {ScaleMode::kSmooth, 70, 100},
    };
    // One scaler serves all cases, so its tables also have to follow the changes of mode and size
    // here.
    FrameScaler scaler;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " on " << c.width << " x " << c.height);
        const FrameLayout layout = layoutFrame(c.mode, c.width, c.height, kW, kH);
        const std::vector<uint32_t> reference = scaleFrame(frame.data(), kW, kH, layout, c.width, c.height);
        std::vector<uint32_t> scaled(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height));
        scaler.scale(frame.data(), kW, kH, layout, scaled.data());
        int worst = 0;
        for (int y = 0; y < layout.height; ++y) {
            for (int x = 0; x < layout.width; ++x) {
                // The reference is indexed with the window's width and the rectangle's offset, the
                // scaled buffer with the rectangle's own width and no offset.
                const uint32_t want = reference[static_cast<size_t>(layout.y + y) * static_cast<size_t>(c.width) +
                                                static_cast<size_t>(layout.x + x)];
                const uint32_t got = scaled[static_cast<size_t>(y) * static_cast<size_t>(layout.width) + static_cast<size_t>(x)];
                // Shifts 0, 8 and 16 pick blue, green and red; the top byte is not compared.
                for (int shift = 0; shift <= 16; shift += 8)
                    worst = std::max(worst, std::abs(int((want >> shift) & 0xFF) - int((got >> shift) & 0xFF)));
            }
        }
        EXPECT_LE(worst, layout.smoothStep ? 1 : 0);
    }
}

// The scaler keeps its tables for one layout; a new layout must not reuse them.
TEST(FrameScalerTest, FollowsAChangeOfLayout)
{
    constexpr int kW = 8;
    constexpr int kH = 6;
    const std::vector<uint32_t> frame = noiseFrame(kW, kH);
    FrameScaler scaler;
    // Going back to 3 after 2 also catches tables left over from the layout in between.
    for (const int factor : {3, 2, 3}) {
        const FrameLayout layout = layoutFrame(ScaleMode::kInteger, kW * factor, kH * factor, kW, kH);
        std::vector<uint32_t> scaled(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height));
        scaler.scale(frame.data(), kW, kH, layout, scaled.data());
        // Each source pixel must fill a factor x factor block: with factor 3, output row 7 comes
        // from source row 7 / 3 = 2. The expected value has its top byte cleared, so the scaler
        // must clear it too.
        for (int y = 0; y < layout.height; ++y)
            for (int x = 0; x < layout.width; ++x)
                ASSERT_EQ(scaled[static_cast<size_t>(y * layout.width + x)],
                          frame[static_cast<size_t>((y / factor) * kW + x / factor)] & 0xFFFFFF)
                    << "factor " << factor << " at " << x << ", " << y;
    }
}

}  // namespace
}  // namespace quarnex

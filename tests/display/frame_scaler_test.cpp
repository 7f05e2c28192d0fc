/*
 * Compares FrameScaler, which fills a buffer of just the frame's rectangle, with scaleFrame, which
 * draws the whole window including the area around that rectangle. Both get the same FrameLayout
 * from layoutFrame, so a difference comes from the scaling and not from the placement. A second
 * test keeps one scaler through several layouts and checks the result against plain pixel
 * repetition.
 */
#include "display/display.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Where the frame lands on screens of every shape, which frame pixel the pointer is over at
// every scale, and what the sharp scaler does to pixel sizes and edges.
#include "display/frame_layout.h"

#include <cstddef>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quarnex {
namespace {

constexpr int kW = 800;
constexpr int kH = 600;

TEST(FrameLayoutTest, FitsFourThirdsAndPicksTheFactors)
{
    struct Case {
        ScaleMode mode;
        int drawableWidth, drawableHeight;
        FrameLayout expected;
    };
    const Case cases[] = {
        {ScaleMode::kSharp, 800, 600, {0, 0, 800, 600, 1, false}},
        {ScaleMode::kSharp, 1024, 768, {0, 0, 1024, 768, 2, true}},
        {ScaleMode::kSharp, 1920, 1080, {240, 0, 1440, 1080, 2, true}},       // pillarbox
        {ScaleMode::kSharp, 2560, 1440, {320, 0, 1920, 1440, 2, true}},
        {ScaleMode::kSharp, 1600, 1200, {0, 0, 1600, 1200, 2, false}},        // whole factor: no smoothing
        {ScaleMode::kSharp, 3840, 2160, {480, 0, 2880, 2160, 3, true}},
        {ScaleMode::kSharp, 1000, 1000, {0, 125, 1000, 750, 2, true}},        // letterbox
        {ScaleMode::kSharp, 640, 480, {0, 0, 640, 480, 1, true}},             // smaller: shrunk smoothly
        {ScaleMode::kInteger, 1920, 1080, {560, 240, 800, 600, 1, false}},
        {ScaleMode::kInteger, 2560, 1440, {480, 120, 1600, 1200, 2, false}},
        {ScaleMode::kInteger, 640, 480, {0, 0, 640, 480, 1, true}},
        {ScaleMode::kNearest, 1920, 1080, {240, 0, 1440, 1080, 1, false}},
        {ScaleMode::kSmooth, 1920, 1080, {240, 0, 1440, 1080, 1, true}},
        {ScaleMode::kSmooth, 800, 600, {0, 0, 800, 600, 1, false}},
        {ScaleMode::kSharp, 0, 0, {0, 0, 0, 0, 1, false}},                    // minimised: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.drawableWidth << "x" << c.drawableHeight);
        const FrameLayout layout = layoutFrame(c.mode, c.drawableWidth, c.drawableHeight, kW, kH);
        EXPECT_EQ(layout.x, c.expected.x);
        EXPECT_EQ(layout.y, c.expected.y);
        EXPECT_EQ(layout.width, c.expected.width);
        EXPECT_EQ(layout.height, c.expected.height);
        EXPECT_EQ(layout.prescale, c.expected.prescale);
        EXPECT_EQ(layout.smoothStep, c.expected.smoothStep);
    }
}

// A frame whose every pixel holds its own index, so a scaled picture says which frame pixel
// each screen pixel shows.
std::vector<uint32_t> indexFrame()
{
    std::vector<uint32_t> frame(size_t(kW) * kH);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uint32_t(i);
    return frame;
}

int scaled(double scale, int side)
{
    return int(std::lround(side * scale));
}

// With one pointer position per screen pixel, the pointer is over exactly the frame pixel that
// the screen shows under it, at every scale, in every mode that shows whole frame pixels.
TEST(FrameLayoutTest, PointerMapsOntoThePixelShownUnderIt)
{
    const std::vector<uint32_t> frame = indexFrame();
    for (const double scale : {1.0, 1.5, 1.8, 2.0, 2.25, 3.0}) {
        // A 16:9 screen of the frame's height at this scale: pillarboxed.
        const int drawableHeight = scaled(scale, kH);
        const int drawableWidth = drawableHeight * 16 / 9;
        SCOPED_TRACE(scale);
        const FrameLayout layout = layoutFrame(ScaleMode::kNearest, drawableWidth, drawableHeight, kW, kH);
        const std::vector<uint32_t> screen = scaleFrame(frame.data(), kW, kH, layout, drawableWidth, drawableHeight);
        int mismatches = 0;
        for (int y = 0; y < drawableHeight; ++y) {
            for (int x = layout.x; x < layout.x + layout.width; ++x) {
                const FramePoint p =
                    framePixelAt(layout, kW, kH, drawableWidth, drawableHeight, drawableWidth, drawableHeight, x, y);
                mismatches += uint32_t(p.y * kW + p.x) != screen[size_t(y) * size_t(drawableWidth) + size_t(x)];
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// On a HiDPI screen a pointer position (a point) covers factor x factor pixels: the pointer is
// over one of the frame pixels shown there, and every frame pixel can be pointed at.
TEST(FrameLayoutTest, PointerOnAHiDpiScreen)
{
    const std::vector<uint32_t> frame = indexFrame();
    constexpr int kFactor = 2;
    for (const double scaleInPoints : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scaleInPoints);
        const int windowWidth = scaled(scaleInPoints, kW);
        const int windowHeight = scaled(scaleInPoints, kH);
        const int drawableWidth = windowWidth * kFactor;
        const int drawableHeight = windowHeight * kFactor;
        const FrameLayout layout = layoutFrame(ScaleMode::kNearest, drawableWidth, drawableHeight, kW, kH);
        const std::vector<uint32_t> screen = scaleFrame(frame.data(), kW, kH, layout, drawableWidth, drawableHeight);
        std::vector<bool> reached(frame.size(), false);
        int strays = 0;
        for (int y = 0; y < windowHeight; ++y) {
            for (int x = 0; x < windowWidth; ++x) {
                const FramePoint p = framePixelAt(layout, kW, kH, drawableWidth, drawableHeight, windowWidth,
                                                  windowHeight, x, y);
                const uint32_t index = uint32_t(p.y * kW + p.x);
                reached[index] = true;
                bool shown = false;
                for (int dy = 0; dy < kFactor; ++dy)
                    for (int dx = 0; dx < kFactor; ++dx)
                        shown = shown || screen[size_t(y * kFactor + dy) * size_t(drawableWidth) +
                                                size_t(x * kFactor + dx)] == index;
                strays += !shown;
            }
        }
        EXPECT_EQ(strays, 0);
        EXPECT_EQ(std::count(reached.begin(), reached.end(), false), 0);
    }
}

TEST(FrameLayoutTest, PointerOnTheBarsOrOutsideTakesTheNearestEdge)
{
    const FrameLayout layout = layoutFrame(ScaleMode::kSharp, 1920, 1080, kW, kH);
    const auto at = [&](int x, int y) { return framePixelAt(layout, kW, kH, 1920, 1080, 1920, 1080, x, y); };
    EXPECT_EQ(at(0, 0).x, 0);
    EXPECT_EQ(at(239, 540).x, 0);
    EXPECT_EQ(at(1919, 1079).x, kW - 1);
    EXPECT_EQ(at(1919, 1079).y, kH - 1);
    EXPECT_EQ(at(-50, 5000).x, 0);
    EXPECT_EQ(at(-50, 5000).y, kH - 1);
    EXPECT_EQ(at(240, 0).x, 0);
    EXPECT_EQ(at(241, 0).x, 0);
    EXPECT_EQ(at(242, 0).x, 1);
}

std::vector<uint32_t> stripes(int width)
{
    std::vector<uint32_t> frame(size_t(kW) * kH);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = (int(i % kW) / width) % 2 ? 0xFFFFFF : 0;
    return frame;
}

// One row of a scaled picture of vertical stripes, as grey levels.
std::vector<int> middleRow(const std::vector<uint32_t>& frame, ScaleMode mode, int width, int height)
{
    const FrameLayout layout = layoutFrame(mode, width, height, kW, kH);
    const std::vector<uint32_t> screen = scaleFrame(frame.data(), kW, kH, layout, width, height);
    std::vector<int> row;
    for (int x = layout.x; x < layout.x + layout.width; ++x)
        row.push_back(int(screen[size_t(height / 2) * size_t(width) + size_t(x)] & 0xFF));
    return row;
}

// A pixel more than a quarter of the way between black and white.
bool blended(int grey)
{
    return grey > 64 && grey < 191;
}

int longestBlend(const std::vector<int>& row)
{
    int run = 0;
    int longest = 0;
    for (const int grey : row) {
        run = blended(grey) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Sharp scaling: a frame column covers floor(scale) or ceil(scale) screen pixels in its own
// colour even on one-pixel stripes, no edge is blended over more than one screen pixel, and at
// whole factors the picture is exactly nearest neighbour.
TEST(FrameLayoutTest, SharpScalingKeepsPixelsEvenAndEdgesCrisp)
{
    const std::vector<uint32_t> fine = stripes(1);
    const std::vector<uint32_t> wide = stripes(8);
    for (const double scale : {1.25, 1.5, 1.8, 2.0, 2.25, 2.4, 3.0, 3.2}) {
        SCOPED_TRACE(scale);
        const int width = scaled(scale, kW);
        const int height = scaled(scale, kH);
        std::vector<int> runs{0};
        bool white = false;
        for (const int grey : middleRow(fine, ScaleMode::kSharp, width, height)) {
            if ((grey >= 128) != white) {
                runs.push_back(0);
                white = grey >= 128;
            }
            ++runs.back();
        }
        // Interior columns only: the outermost ones meet the clamped edge.
        for (size_t i = 1; i + 1 < runs.size(); ++i) {
            EXPECT_GE(runs[i], int(std::floor(scale))) << i;
            EXPECT_LE(runs[i], int(std::ceil(scale))) << i;
        }
        EXPECT_LE(longestBlend(middleRow(wide, ScaleMode::kSharp, width, height)), 1);
        if (scale == std::floor(scale)) {
            EXPECT_EQ(middleRow(fine, ScaleMode::kSharp, width, height),
                      middleRow(fine, ScaleMode::kNearest, width, height));
        }
    }
}

// Smooth scaling, by contrast, blends each edge over several pixels.
TEST(FrameLayoutTest, SmoothScalingBlendsWider)
{
    EXPECT_GE(longestBlend(middleRow(stripes(8), ScaleMode::kSmooth, 1800, 1350)), 2);
}

}  // namespace
}  // namespace quarnex

// Where the frame lands on a screen, where the pointer falls in it, and the reference scaling.
#pragma once

#include "display/display_settings.h"

#include <cstdint>
#include <vector>

namespace quarnex {

// Where a frame lands on a drawable surface (sizes in physical pixels) and how it is scaled:
// first by a whole factor with nearest neighbour, then, when smoothStep is set, linearly from
// that size to the rectangle; without smoothStep the rectangle is filled by nearest neighbour.
struct FrameLayout {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int prescale = 1;
    bool smoothStep = false;
};

FrameLayout layoutFrame(ScaleMode mode, int drawableWidth, int drawableHeight, int frameWidth, int frameHeight);

struct FramePoint {
    int x = 0;
    int y = 0;
};

// The frame pixel under the pointer at window point (x, y). The window measures
// windowWidth x windowHeight points and its drawable drawableWidth x drawableHeight pixels
// (more pixels than points on a HiDPI screen); a point stands for its centre. Positions on
// the bars or outside the window give the nearest frame pixel.
FramePoint framePixelAt(const FrameLayout& layout, int frameWidth, int frameHeight, int drawableWidth,
                        int drawableHeight, int windowWidth, int windowHeight, int x, int y);

// Draws the frame onto a drawableWidth x drawableHeight surface (black outside the frame) as
// the layout says, sampling at pixel centres with edges clamped, as a graphics card does. The
// real window's scaling is checked against this.
std::vector<uint32_t> scaleFrame(const uint32_t* frame, int frameWidth, int frameHeight, const FrameLayout& layout,
                                 int drawableWidth, int drawableHeight);

}  // namespace quarnex

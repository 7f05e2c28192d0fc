// Geometry of the article page and its scroll bar, shared by the page's drawing, input and
// wipe. Rows and columns are frame pixels; ranges are inclusive unless named open.
#pragma once

#include "gfx/gfx.h"

namespace quarnex {

// Line i of the page has its glyph tops at kLineTop + scroll offset + 12 i.
constexpr int kLineTop = 175;
constexpr int kLineHeight = kGlyphCellHeight;
constexpr int kTextLeft = 23;  // column 0 of the view tables (always empty)

// Skin 2's page band reaches one row further down than skin 1's.
constexpr int pageBottom(int skin) { return skin == 1 ? kPageBottom : kPageBottom + 1; }

// The scroll-bar thumb: its top runs from kThumbTop (first line) down kThumbTravel rows (last).
constexpr int kThumbTop = 195;
constexpr double kThumbTravel = 361.0;
constexpr int kThumbDy = 19;  // rows top..top + 19
constexpr int kThumbOpacity = 80;
constexpr int kThumbMaxGlow = 125;
constexpr int kThumbGlowStep = 5;

struct ThumbStyle {
    int x;
    int dx;                            // columns x..x + dx
    int red, green, blue;              // the thumb
    int glowRed, glowGreen, glowBlue;  // the hover glow over it
    int hotLeft;                       // the open column range that takes the pointer
    int hotRight;
};

// Per skin, index 0 for skin 1 and 1 for every other.
constexpr ThumbStyle kThumbStyles[2] = {
    {779, 8, 100, 150, 250, 100, 125, 200, 775, 791},
    {783, 9, 50, 150, 250, 100, 150, 250, 780, 796},
};
constexpr const ThumbStyle& thumbStyle(int skin) { return kThumbStyles[skin == 1 ? 0 : 1]; }

// Open row range in which the pointer takes the thumb, and the dragging scale: pointer rows
// from the range's top map to lines at (line count - 32) / 352 lines per row.
constexpr int kThumbHotTop = 200;
constexpr int kThumbHotBottom = 561;
constexpr double kDragRows = 352.0;

}  // namespace quarnex

// Geometry of the article page and its scroll bar, shared by the page's drawing, input and
// wipe. Rows and columns are frame pixels; ranges are inclusive unless named open.
#pragma once

#include "assets/skin_geometry.h"
#include "gfx/gfx.h"

namespace quarnex {

// Line i of the page has its glyph tops at kLineTop + scroll offset + 12 i.
constexpr int kLineTop = 175;
constexpr int kLineHeight = kGlyphCellHeight;
constexpr int kTextLeft = 23;  // column 0 of the view tables (always empty)

// Skin 2's page band reaches one row further down than skin 1's.
constexpr int pageBottom(int skin) { return skin == 1 ? kPageBottom : kPageBottom + 1; }

// The scroll-bar thumb: its columns, rows and the pointer's hot range are the skin's (the
// picture draws its track there); the reader adds the colours and the glow. Its top runs from
// kThumbTop (first line) down kThumbTravel rows (last line), the same on both skins.
constexpr ScrollThumb kThumb = kSkinGeometry[1].thumb;
static_assert(kThumb.top == kSkinGeometry[2].thumb.top && kThumb.bottom == kSkinGeometry[2].thumb.bottom &&
              kThumb.dy == kSkinGeometry[2].thumb.dy);
constexpr int kThumbTop = kThumb.top;
constexpr double kThumbTravel = kThumb.bottom - kThumb.top;
constexpr int kThumbDy = kThumb.dy;  // rows top..top + 19
constexpr int kThumbOpacity = 80;
constexpr int kThumbMaxGlow = 125;
constexpr int kThumbGlowStep = 5;

struct ThumbStyle {
    int red, green, blue;              // the thumb
    int glowRed, glowGreen, glowBlue;  // the hover glow over it
};

// Per skin, index 0 for skin 1 and 1 for every other.
constexpr ThumbStyle kThumbStyles[2] = {
    {100, 150, 250, 100, 125, 200},
    {50, 150, 250, 100, 150, 250},
};
constexpr const ThumbStyle& thumbStyle(int skin) { return kThumbStyles[skin == 1 ? 0 : 1]; }

// Open row range in which the pointer takes the thumb, and the dragging scale: pointer rows
// from the range's top map to lines at (line count - 32) / 352 lines per row.
constexpr int kThumbHotTop = kSkinGeometry[1].scrollHot.y0;
constexpr int kThumbHotBottom = kSkinGeometry[1].scrollHot.y1;
static_assert(kThumbHotTop == kSkinGeometry[2].scrollHot.y0 && kThumbHotBottom == kSkinGeometry[2].scrollHot.y1);
constexpr double kDragRows = 352.0;

}  // namespace quarnex

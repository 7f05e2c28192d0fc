// Geometry of the article page and its scroll bar, shared by the page's drawing, input and
// wipe, and the bridge from the skin geometry to the drawing primitives. Rows and columns
// are frame pixels; ranges are inclusive unless named open.
#pragma once

#include "issue/skin_geometry.h"
#include "gfx/gfx.h"

#include <climits>

namespace quarnex {

// Line i of the page has its glyph tops at kLineTop + scroll offset + 12 i.
constexpr int kLineTop = 175;
constexpr int kLineHeight = kGlyphCellHeight;
constexpr int kTextLeft = 23;  // column 0 of the view tables (always empty)

constexpr ClipRect clipOf(const SkinArea& area) { return {area.x0, area.x1, area.y0, area.y1}; }
constexpr Rgb rgbOf(const SkinColour& colour) { return {colour.red, colour.green, colour.blue}; }

// The page band of the transparent glyphs and the wipe; skin 2's reaches one row further down.
constexpr int pageBottom(int skin) { return skinGeometry(skin).pageClip.y1; }
// The rows of the page's opaque lines and rules: skin 1's page band, on both skins.
constexpr int kPageTop = kSkinGeometry[1].pageClip.y0;
constexpr int kPageBottom = kSkinGeometry[1].pageClip.y1;
static_assert(kSkinGeometry[2].pageClip.y0 == kPageTop);
constexpr ClipRect kOpaqueLineBand{INT_MIN, INT_MAX, kPageTop, kPageBottom};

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

// Open row range in which the pointer takes the thumb, and the dragging scale: pointer rows
// from the range's top map to lines at (line count - 32) / 352 lines per row.
constexpr int kThumbHotTop = kSkinGeometry[1].scrollHot.y0;
constexpr int kThumbHotBottom = kSkinGeometry[1].scrollHot.y1;
static_assert(kThumbHotTop == kSkinGeometry[2].scrollHot.y0 && kThumbHotBottom == kSkinGeometry[2].scrollHot.y1);
constexpr double kDragRows = 352.0;

}  // namespace quarnex

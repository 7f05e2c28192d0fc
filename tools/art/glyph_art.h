// Our glyph art: the 9 x 12 two-face code-page-437 glyph sheet and the 32 x 32 big font,
// both made from the hand-drawn table in glyph_art_table.cpp.
#pragma once

#include "tools/issue/png_io.h"

#include <array>
#include <cstdint>

namespace quarnex::art {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 12;

// The shape of code-page-437 character code in a 9 x 12 cell, one flag per pixel, as the
// light face draws it (no shading). Codes without a glyph give an empty cell.
using CellShape = std::array<std::array<bool, kCellWidth>, kCellHeight>;
CellShape glyphShape(int code);

// The glyph sheet: 2048 x 28, face 1 (bold) in rows 0..11, face 2 (light) in rows 14..25,
// palette entries 0..11 grey levels.
issue::PaletteImage makeGlyphSheet();

// The big font: 1888 x 32, glyphs of the codes 32..90 side by side, index 0 black and 255 white.
issue::PaletteImage makeBigFont();

}  // namespace quarnex::art

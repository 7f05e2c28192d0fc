// The two reader skins' base pictures, painted from scratch: everything but the button labels,
// which skinc sets from the labels source. Palette entries 240..244 hold the label paints:
// 240..243 the ink from light to dark, 244 the outline.
#pragma once

#include "tools/issue/png_io.h"

namespace quarnex::skinpaint {

constexpr int kLabelInk = 240;
constexpr int kLabelOutline = 244;

// Skin 1: riveted steel plates, rust and grime under a warm light, stencilled paint.
issue::PaletteImage paintGrunge();

// Skin 2: twill-woven carbon fibre with a diagonal sheen, brushed steel and blue light.
issue::PaletteImage paintCarbon();

}  // namespace quarnex::skinpaint

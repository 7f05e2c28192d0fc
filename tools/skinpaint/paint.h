// The two reader skins' base pictures, painted from scratch: everything but the button labels,
// which skinc sets from the labels source. Palette entries 240..244 hold the label paints:
// 240..243 the ink from light to dark, 244 the outline; 245 is the fasteners' glint.
#pragma once

#include "issue/png_io.h"

#include <vector>

namespace quarnex::skinpaint {

constexpr int kLabelInk = 240;
constexpr int kLabelOutline = 244;
// The glint of a rivet's or screw's head; nothing else in a skin uses this entry, so the
// fasteners can be found in a picture.
constexpr int kFastenerGlint = 245;

// A rivet or screw, centred at (x, y), covering with its shadow the square of half-side reach.
struct Fastener {
    int x = 0, y = 0, reach = 0;
};
std::vector<Fastener> grungeFasteners();
std::vector<Fastener> carbonFasteners();

// Skin 1: riveted steel plates, rust and grime under a warm light, stencilled paint.
issue::PaletteImage paintGrunge();

// Skin 2: twill-woven carbon fibre with a diagonal sheen, brushed steel and blue light.
issue::PaletteImage paintCarbon();

}  // namespace quarnex::skinpaint

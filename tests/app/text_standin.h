// Temporary stand-in for the font section of gfx/gfx.h until text rendering lands there:
// the same declarations, force-included while gfx/gfx.h lacks them.
#pragma once

#include "gfx/gfx.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quarnex {

struct Font {
    std::vector<uint32_t> glyphSheet;
    std::vector<uint32_t> colourTable;
};

void drawTextClipped(FrameBuffer& frame, const Font& font, std::string_view s, int x, int y, int xmin, int xmax,
                     int ymin, int ymax, int face, int colour);

}  // namespace quarnex

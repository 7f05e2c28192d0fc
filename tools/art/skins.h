#pragma once

#include "tools/issue/png_io.h"

namespace quarnex::art {

// Skin 1 ("Grunge") or 2 ("Carbon"): 800 x 600, palette entry 0 the page fill.
issue::PaletteImage makeSkin(int skin);

}  // namespace quarnex::art

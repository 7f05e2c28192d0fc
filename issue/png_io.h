// 8-bit palette PNG files: the format of the issue's pictures and fonts, read and written by
// the platform's PNG wrapper.
#pragma once

#include "platform/png.h"

namespace quarnex::issue {

using quarnex::decodePalettePng;
using quarnex::encodePalettePng;
using quarnex::pngHeaderSize;
using quarnex::PaletteImage;

}  // namespace quarnex::issue

#pragma once

#include "tools/issue/png_io.h"

#include <string>

namespace quarnex::art {

// Writes image as a palette PNG; prints the reason and returns false when it cannot.
bool writePng(const std::string& path, const issue::PaletteImage& image);

}  // namespace quarnex::art

// The art's palette pictures as files, for the art tools.
#pragma once

#include "issue/png_io.h"

#include <string>

namespace quarnex::art {

// The largest picture file the art tools read.
constexpr size_t kMaxPictureBytes = size_t(16) << 20;

// A palette PNG file, or false with why it cannot be read.
bool readPng(const std::string& path, issue::PaletteImage& image, std::string& error);

// Writes image as a palette PNG, as writeFile writes; false with the reason when it cannot.
bool writePng(const std::string& path, const issue::PaletteImage& image, std::string& error);

}  // namespace quarnex::art

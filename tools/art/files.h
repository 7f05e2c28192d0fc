// Reading and writing the art's files for the art tools.
#pragma once

#include "issue/diagnostics.h"
#include "issue/png_io.h"

#include <optional>
#include <string>

namespace quarnex::art {

// The whole file, or nothing after printing why.
std::optional<std::string> readText(const std::string& path);

// A palette PNG, or nothing after printing why.
std::optional<issue::PaletteImage> readPng(const std::string& path);

// Writes image as a palette PNG; prints the reason and returns false when it cannot.
bool writePng(const std::string& path, const issue::PaletteImage& image);

// Prints every diagnostic to stderr; true when none is an error.
bool reportDiagnostics(const issue::Diagnostics& diagnostics);

}  // namespace quarnex::art

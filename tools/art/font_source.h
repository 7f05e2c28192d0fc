// The text font and the intro font, drawn as pixel maps in text and assembled into the
// palette images the magazine compiles in.
#pragma once

#include "issue/diagnostics.h"
#include "issue/png_io.h"

#include <string>
#include <string_view>

namespace quarnex::art {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 12;
constexpr int kGlyphSheetWidth = 2048;
constexpr int kGlyphSheetHeight = 28;
constexpr int kLightFaceTop = 14;
// Sheet values below this are background and shadow greys; from it on, ink.
constexpr int kFirstInkLevel = 4;

constexpr int kBigGlyphSize = 32;
constexpr int kBigFontWidth = 1888;
constexpr int kBigFontHeight = 32;

// The 2048 x 28 glyph sheet from its source: both faces of every code 33..254 side by side.
// Problems go to diagnostics as file:line:column; the image is then incomplete.
issue::PaletteImage assembleGlyphSheet(std::string_view text, const std::string& file,
                                       issue::Diagnostics& diagnostics);

// The 1888 x 32 intro font from its source: one 32 x 32 map per code 33..90.
issue::PaletteImage assembleBigFont(std::string_view text, const std::string& file, issue::Diagnostics& diagnostics);

}  // namespace quarnex::art

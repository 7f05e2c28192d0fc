#pragma once

namespace quarnex::art {

// The hand-drawn glyph table (format described in glyph_art_table.cpp).
extern const char* const kGlyphArt;

}  // namespace quarnex::art

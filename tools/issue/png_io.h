// 8-bit palette PNG files: the format of the issue's pictures and fonts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quarnex::issue {

struct PaletteImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;           // width * height indices, top row first
    std::array<uint8_t, 768> palette{};    // 256 (red, green, blue); entries past the file's are 0
};

// Decodes an 8-bit palette PNG held in memory. On failure returns false with a message
// (not a PNG, not 8-bit palette, damaged data).
bool decodePalettePng(const std::vector<uint8_t>& bytes, PaletteImage& image, std::string& error);

// Encodes image as an 8-bit palette PNG with all 256 palette entries; the same image always
// gives the same bytes.
std::vector<uint8_t> encodePalettePng(const PaletteImage& image);

}  // namespace quarnex::issue

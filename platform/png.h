// PNG files in memory, the one wrapper of libpng: 8-bit palette pictures in and out (the
// issue's pictures, fonts and skins) and 8-bit RGB or RGBA pictures in and out (frames, icons,
// the tests' screenshots). It sits in the platform layer because both the display (frames)
// and the issue (its pictures) use it, and nothing lies below both but the platform.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quarnex {

struct PaletteImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;         // width * height indices, top row first
    std::array<uint8_t, 768> palette{};  // 256 (red, green, blue); entries past the file's are 0
};

// Decodes an 8-bit palette PNG held in memory. On failure returns false with a message
// (not a PNG, not 8-bit palette, damaged data).
bool decodePalettePng(const std::vector<uint8_t>& bytes, PaletteImage& image, std::string& error);

// The width and height a PNG's header declares, read without decoding; false when the file
// does not start with a PNG signature and header.
bool pngHeaderSize(std::span<const uint8_t> bytes, uint32_t& width, uint32_t& height);

// Encodes image as an 8-bit palette PNG with all 256 palette entries; the same image always
// gives the same bytes.
std::vector<uint8_t> encodePalettePng(const PaletteImage& image);

// Samples of a true-colour picture: 3 (red, green, blue) or 4 (and alpha) bytes a pixel.
enum class PngChannels {
    Rgb = 3,
    Rgba = 4,
};

struct ColourImage {
    int width = 0;
    int height = 0;
    PngChannels channels = PngChannels::Rgb;
    std::vector<uint8_t> samples;  // width * height * channels bytes, top row first
};

// Encodes a true-colour picture; false with a message when it cannot (no pixels, too large).
bool encodeColourPng(const ColourImage& image, std::vector<uint8_t>& bytes, std::string& error);

// Decodes any PNG into samples of the given channels (palette, grey and 16-bit converted).
bool decodeColourPng(std::span<const uint8_t> bytes, PngChannels channels, ColourImage& image, std::string& error);

// The 0xRRGGBB pixels of a frame as RGB samples, and back.
ColourImage rgbFromPixels(std::span<const uint32_t> pixels, int width, int height);
std::vector<uint32_t> pixelsFromRgb(const ColourImage& image);

}  // namespace quarnex

// A presented frame as a hash and as a PNG file.
#pragma once

#include <cstdint>
#include <string>

namespace quarnex {

// FNV-1a (64 bit) taken a pixel at a time over the frame as shown: for every pixel, row by
// row, hash = (hash XOR (pixel AND 0xFFFFFF)) * 0x100000001B3, from 0xCBF29CE484222325.
// Bits 24-31 carry no meaning and are left out, so a PNG of the frame gives the same hash.
uint64_t hashFrame(const uint32_t* pixels, int width, int height);

// Writes width x height 0x00RRGGBB pixels as an 8-bit RGB PNG. On failure prints why on
// stderr, leaves no partial file and keeps any file that was there; returns false.
bool writeFramePng(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace quarnex

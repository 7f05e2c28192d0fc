// Row converters from 0x00RRGGBB frame pixels into the pixel formats a display may have.
#pragma once

#include <cstdint>

namespace quarnex {

// converter(source row, destination row, pixel count): reads count 32-bit pixels and writes
// count pixels of the display's format; 16-bit results are stored little-endian.
using RowConverter = void (*)(const uint32_t* source, void* destination, int count);

// The converter for a display of bitsPerPixel with the given channel masks (as read from
// the pixel value), or nullptr when there is none.
RowConverter findRowConverter(int bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

// The eight converters.
void copyRow32(const uint32_t* source, void* destination, int count);
void swapRow32(const uint32_t* source, void* destination, int count);
void convertRowBgr24(const uint32_t* source, void* destination, int count);
void convertRowRgb24(const uint32_t* source, void* destination, int count);
void convertRow565(const uint32_t* source, void* destination, int count);
void convertRow565Swapped(const uint32_t* source, void* destination, int count);
void convertRow555(const uint32_t* source, void* destination, int count);
void convertRow555Swapped(const uint32_t* source, void* destination, int count);

}  // namespace quarnex

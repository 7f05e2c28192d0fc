// The row converters. Blocks are worked with 64-bit integers holding two pixels each
// (the channel formulas hold lane by lane because every mask keeps a lane's own bits);
// the remainder of a row goes through the same formulas one pixel at a time.
#include "display/row_converters.h"

#include <bit>
#include <cstring>

namespace quarnex {

static_assert(std::endian::native == std::endian::little,
              "frame pixels are read and display pixels written as little-endian words");

namespace {

uint64_t load64(const uint32_t* source)
{
    uint64_t value;
    std::memcpy(&value, source, sizeof value);
    return value;
}

template <typename T>
void store(unsigned char* destination, T value)
{
    std::memcpy(destination, &value, sizeof value);
}

// Red and blue exchanged in both lanes, top bytes 0.
constexpr uint64_t swapRedBlue(uint64_t q)
{
    return ((q & 0x000000FF000000FFull) << 16) | (q & 0x0000FF000000FF00ull) |
           ((q >> 16) & 0x000000FF000000FFull);
}

constexpr uint64_t to565(uint64_t q)
{
    return ((q >> 8) & 0x0000F8000000F800ull) | ((q >> 5) & 0x000007E0000007E0ull) |
           ((q >> 3) & 0x0000001F0000001Full);
}

constexpr uint64_t to565Swapped(uint64_t q)
{
    return ((q << 8) & 0x0000F8000000F800ull) | ((q >> 5) & 0x000007E0000007E0ull) |
           ((q >> 19) & 0x0000001F0000001Full);
}

constexpr uint64_t to555(uint64_t q)
{
    return ((q >> 9) & 0x00007C0000007C00ull) | ((q >> 6) & 0x000003E0000003E0ull) |
           ((q >> 3) & 0x0000001F0000001Full);
}

constexpr uint64_t to555Swapped(uint64_t q)
{
    return ((q << 7) & 0x00007C0000007C00ull) | ((q >> 6) & 0x000003E0000003E0ull) |
           ((q >> 19) & 0x0000001F0000001Full);
}

// Two 16-bit results in the low halves of the lanes, packed into 32 bits.
constexpr uint32_t packLanes16(uint64_t r)
{
    return static_cast<uint32_t>((r & 0xFFFFu) | ((r >> 16) & 0xFFFF0000u));
}

// 16-bit output, four pixels per block step; blocksPerStep steps unrolled.
template <uint64_t (*kTwoPixels)(uint64_t), int kBlocksPerStep>
void convertRow16(const uint32_t* source, void* destination, int count)
{
    auto* out = static_cast<unsigned char*>(destination);
    constexpr int kPixelsPerStep = 4 * kBlocksPerStep;
    int i = 0;
    for (; i + kPixelsPerStep <= count; i += kPixelsPerStep) {
        for (int b = 0; b < kBlocksPerStep; ++b) {
            const int at = i + 4 * b;
            const uint64_t low = packLanes16(kTwoPixels(load64(source + at)));
            const uint64_t high = packLanes16(kTwoPixels(load64(source + at + 2)));
            store(out + 2 * at, low | (high << 32));
        }
    }
    for (; i < count; ++i)
        store(out + 2 * i, static_cast<uint16_t>(kTwoPixels(source[i])));
}

// Three bytes per pixel, the pixel's low 24 bits in little-endian order; four pixels
// (12 bytes) per block step.
template <uint64_t (*kArrange)(uint64_t)>
void convertRow24(const uint32_t* source, void* destination, int count)
{
    auto* out = static_cast<unsigned char*>(destination);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint64_t q01 = kArrange(load64(source + i));
        const uint64_t q23 = kArrange(load64(source + i + 2));
        const uint64_t first = (q01 & 0xFFFFFFull) | ((q01 >> 8) & 0xFFFFFF000000ull) | (q23 << 48);
        const uint32_t second = static_cast<uint32_t>(((q23 >> 16) & 0xFFu) | ((q23 >> 24) & 0xFFFFFF00u));
        store(out + 3 * i, first);
        store(out + 3 * i + 8, second);
    }
    for (; i < count; ++i) {
        const uint64_t p = kArrange(source[i]);
        out[3 * i] = static_cast<unsigned char>(p);
        out[3 * i + 1] = static_cast<unsigned char>(p >> 8);
        out[3 * i + 2] = static_cast<unsigned char>(p >> 16);
    }
}

constexpr uint64_t asIs(uint64_t q)
{
    return q;
}

}  // namespace

void copyRow32(const uint32_t* source, void* destination, int count)
{
    if (count > 0)
        std::memcpy(destination, source, static_cast<size_t>(count) * 4);
}

void swapRow32(const uint32_t* source, void* destination, int count)
{
    auto* out = static_cast<unsigned char*>(destination);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        store(out + 4 * i, swapRedBlue(load64(source + i)));
        store(out + 4 * i + 8, swapRedBlue(load64(source + i + 2)));
    }
    for (; i < count; ++i)
        store(out + 4 * i, static_cast<uint32_t>(swapRedBlue(source[i])));
}

void convertRowBgr24(const uint32_t* source, void* destination, int count)
{
    convertRow24<asIs>(source, destination, count);
}

void convertRowRgb24(const uint32_t* source, void* destination, int count)
{
    convertRow24<swapRedBlue>(source, destination, count);
}

void convertRow565(const uint32_t* source, void* destination, int count)
{
    convertRow16<to565, 1>(source, destination, count);
}

void convertRow565Swapped(const uint32_t* source, void* destination, int count)
{
    convertRow16<to565Swapped, 1>(source, destination, count);
}

void convertRow555(const uint32_t* source, void* destination, int count)
{
    convertRow16<to555, 2>(source, destination, count);
}

void convertRow555Swapped(const uint32_t* source, void* destination, int count)
{
    convertRow16<to555Swapped, 2>(source, destination, count);
}

RowConverter findRowConverter(int bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
{
    struct Entry {
        int bits;
        uint32_t red, green, blue;
        RowConverter converter;
    };
    static constexpr Entry kTable[] = {
        {32, 0xFF0000, 0xFF00, 0xFF, copyRow32},
        {32, 0xFF, 0xFF00, 0xFF0000, swapRow32},
        {24, 0xFF0000, 0xFF00, 0xFF, convertRowBgr24},
        {24, 0xFF, 0xFF00, 0xFF0000, convertRowRgb24},
        {16, 0xF800, 0x07E0, 0x001F, convertRow565},
        {16, 0x001F, 0x07E0, 0xF800, convertRow565Swapped},
        {16, 0x7C00, 0x03E0, 0x001F, convertRow555},
        {16, 0x001F, 0x03E0, 0x7C00, convertRow555Swapped},
    };
    for (const Entry& entry : kTable) {
        if (entry.bits == bitsPerPixel && entry.red == redMask && entry.green == greenMask &&
            entry.blue == blueMask)
            return entry.converter;
    }
    return nullptr;
}

}  // namespace quarnex

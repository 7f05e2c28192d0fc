// The row converters. The 32- and 24-bit blocks are worked with 64-bit integers holding two
// pixels each (the channel formulas hold lane by lane because every mask keeps a lane's own
// bits), the 16-bit blocks with 128-bit vectors of four; the remainder of a row goes through
// the same formulas one pixel at a time.
#include "display/row_converters.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A 16-bit format as three shifted, masked fields of the 0x00RRGGBB pixel; a positive shift
// goes right, a negative one left.
struct Packing16 {
    int shiftA;
    uint32_t maskA;
    int shiftB;
    uint32_t maskB;
    int shiftC;
    uint32_t maskC;
};

constexpr Packing16 k565{8, 0xF800, 5, 0x07E0, 3, 0x001F};
constexpr Packing16 k565Swapped{-8, 0xF800, 5, 0x07E0, 19, 0x001F};
constexpr Packing16 k555{9, 0x7C00, 6, 0x03E0, 3, 0x001F};
constexpr Packing16 k555Swapped{-7, 0x7C00, 6, 0x03E0, 19, 0x001F};

constexpr uint32_t shifted(uint32_t pixel, int shift)
{
    return shift >= 0 ? pixel >> shift : pixel << -shift;
}

template <Packing16 kFormat>
constexpr uint16_t pack16(uint32_t pixel)
{
    return static_cast<uint16_t>((shifted(pixel, kFormat.shiftA) & kFormat.maskA) |
                                 (shifted(pixel, kFormat.shiftB) & kFormat.maskB) |
                                 (shifted(pixel, kFormat.shiftC) & kFormat.maskC));
}

#if defined(__SSE2__)
template <int kShift>
__m128i shiftedLanes(__m128i pixels)
{
    if constexpr (kShift >= 0)
        return _mm_srli_epi32(pixels, kShift);
    else
        return _mm_slli_epi32(pixels, -kShift);
}

// Four pixels to four 16-bit results, each in the low half of its 32-bit lane, sign-extended
// so that a signed pack keeps its bits.
template <Packing16 kFormat>
__m128i pack16Lanes(__m128i pixels)
{
    const __m128i a = _mm_and_si128(shiftedLanes<kFormat.shiftA>(pixels), _mm_set1_epi32(int(kFormat.maskA)));
    const __m128i b = _mm_and_si128(shiftedLanes<kFormat.shiftB>(pixels), _mm_set1_epi32(int(kFormat.maskB)));
    const __m128i c = _mm_and_si128(shiftedLanes<kFormat.shiftC>(pixels), _mm_set1_epi32(int(kFormat.maskC)));
    const __m128i packed = _mm_or_si128(_mm_or_si128(a, b), c);
    return _mm_srai_epi32(_mm_slli_epi32(packed, 16), 16);
}
#endif

// 16-bit output: eight pixels per block step with 128-bit integer vectors where the machine
// has them, the rest one pixel at a time with the same formula.
template <Packing16 kFormat>
void convertRow16(const uint32_t* source, void* destination, int count)
{
    auto* out = static_cast<unsigned char*>(destination);
    int i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= count; i += 8) {
        const __m128i low = pack16Lanes<kFormat>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)));
        const __m128i high = pack16Lanes<kFormat>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 4)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_packs_epi32(low, high));
    }
#endif
    for (; i < count; ++i)
        store(out + 2 * i, pack16<kFormat>(source[i]));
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
    convertRow16<k565>(source, destination, count);
}

void convertRow565Swapped(const uint32_t* source, void* destination, int count)
{
    convertRow16<k565Swapped>(source, destination, count);
}

void convertRow555(const uint32_t* source, void* destination, int count)
{
    convertRow16<k555>(source, destination, count);
}

void convertRow555Swapped(const uint32_t* source, void* destination, int count)
{
    convertRow16<k555Swapped>(source, destination, count);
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

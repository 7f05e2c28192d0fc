/*
 * Converts single characters between Unicode and code page 437, and between Unicode and UTF-8.
 * Printable ASCII has the same code on both sides; the upper half goes through one table, indexed
 * in one direction and searched in the other. decodeUtf8 yields the code point that unicodeToCp437
 * takes, and appendUtf8 can write what cp437ToUnicode returns.
 */
#include "issue/cp437.h"

#include <array>

namespace quarnex::issue {
namespace {

// Codes 128..255.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr char32_t kHouse = 0x2302;  // shown by code 127

}  // namespace

std::optional<uint8_t> unicodeToCp437(char32_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return uint8_t(c);
    if (c == kHouse)
        return uint8_t(0x7F);
    for (size_t i = 0; i < kHighHalf.size(); ++i)
        if (kHighHalf[i] == c)
            return uint8_t(0x80 + i);
    // Look-alikes that editors type for the same glyph.
    switch (c) {
    // These map one way: beta becomes 0xE1, but 0xE1 reads back as sharp s, 0x00DF.
    case 0x03B2: return uint8_t(0xE1);  // beta for sharp s
    case 0x03BC: return uint8_t(0xE6);  // mu for micro sign
    case 0x2205: return uint8_t(0xED);  // empty set for phi
    case 0x2208: return uint8_t(0xEE);  // element-of for epsilon
    default: return std::nullopt;
    }
}

char32_t cp437ToUnicode(uint8_t b)
{
    if (b >= 0x80)
        return kHighHalf[b - 0x80];
    if (b == 0x7F)
        return kHouse;
    // Codes below 0x20 pass through unchanged here, although unicodeToCp437 returns nothing for
    // them.
    return b;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // For example 0xE9 becomes 0xC3 0xA9: its top bits, 3, go into the lead byte and its low
        // six bits, 0x29, into the second.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// pos must lie inside text, as the lead byte is read without a bounds check. c is written only on
// success, so test the result before using it.
int decodeUtf8(std::string_view text, size_t pos, char32_t& c)
{
    const auto byte = [&](size_t i) { return uint8_t(text[i]); };
    const uint8_t lead = byte(pos);
    int length = 0;
    char32_t value = 0;
    // The smallest value that needs this many bytes. A lower result is an overlong form, such as
    // 0xC0 0x80 for 0, and is refused below.
    char32_t minimum = 0;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > text.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return 0;
        // The bytes 0xE2 0x8C 0x82 build up as 0x2, 0x8C, 0x2302, the house character.
        value = value << 6 | (byte(pos + i) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    c = value;
    return length;
}

}  // namespace quarnex::issue

// The program's icon, one design at every size: the intro font's chromed "Q" with the intro's
// white highlight and dark shadow on a rounded navy tile, ringed by a light rim inside a dark
// edge so that it stands out on dark and light panels alike. The small sizes take the letter
// as pixelled by hand, the large ones from the font, scaled by whole pixels.
#pragma once

#include "issue/diagnostics.h"
#include "issue/png_io.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quarnex::icons {

// Every size the desktops and Windows are given, smallest first.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 128, 256};

// The letter on the icon's grid, one character a pixel: '#' its chrome face, 'w' the white
// highlight, 's' the shadow, '.' the tile.
using LetterMap = std::vector<std::string>;

struct RgbaImage {
    int size = 0;
    std::vector<uint8_t> rgba;  // size * size pixels, row by row, 4 bytes each
};

// The hand-pixelled letters of the small sizes, keyed by size: blocks ": SIZE" of SIZE rows
// of SIZE characters. Problems go to diagnostics.
std::map<int, LetterMap> readSmallLetters(std::string_view text, const std::string& file,
                                          issue::Diagnostics& diagnostics);

// The letter "Q" of a 1888 x 32 intro font drawn on a grid of size pixels: grown by the whole
// factor that makes it about three fifths of the tile, centred, with the intro's shadow and
// highlight passes at that scale. Empty if the font has no such letter.
LetterMap fontLetter(const issue::PaletteImage& bigFont, int size);

// The icon at one size from its letter.
RgbaImage drawIcon(int size, const LetterMap& letter);

std::vector<uint8_t> encodeRgbaPng(const RgbaImage& image);

// A Windows icon file holding the given PNG images, one entry per size.
std::vector<uint8_t> encodeIco(const std::vector<std::pair<int, std::vector<uint8_t>>>& pngs);

}  // namespace quarnex::icons

/*
 * Builds the icon in stages that meet in the LetterMap: a letter is read from hand-drawn blocks or
 * cut from the big font, drawIcon shades it over a tile computed pixel by pixel, and the picture
 * is packed as PNG and then into an ICO. The map holds roles, not colours, so letters from both
 * sources get the same shading. readSmallLetters reports problems through diagnostics, while
 * fontLetter and encodeRgbaPng return an empty result on failure, so a caller has to check both
 * ways.
 */
#include "tools/icongen/icon.h"

#include "tools/art/grid_source.h"

#include <png.h>

#include <algorithm>
#include <cmath>

namespace quarnex::icons {
namespace {

// Channels run from 0 to 255 but stay fractional until drawIcon rounds them, so mixing a mix loses
// no steps.
struct Colour {
    double r, g, b;
};

// The clamp keeps the result between a and b, so the later rounding to a byte cannot overflow.
Colour mix(const Colour& a, const Colour& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The design's colours: the intro's navy backdrop with one of its ramp bands, a light rim
// inside a near-black edge, and the chrome of the intro letters: sky above the cut, steel
// below it, white highlight, dark shadow.
constexpr Colour kEdge = {6, 8, 20};
constexpr Colour kRim = {176, 180, 196};
constexpr Colour kTileTop = {34, 52, 140}, kTileBottom = {4, 8, 34};
constexpr Colour kBand = {40, 90, 220};
constexpr Colour kSkyTop = {60, 130, 250}, kSkyLow = {200, 232, 255};
constexpr Colour kSteelHigh = {70, 82, 104}, kSteelLow = {215, 224, 238};
constexpr Colour kHighlight = {255, 255, 255}, kShadow = {2, 3, 12};
// Where the chrome's horizon lies down the letter, as the intro font's cut row does.
constexpr double kHorizon = 0.46;

Colour tileColour(double y, int size)
{
    // Working in fractions of the height puts the band at the same place at every size. It is a
    // bell curve centred 74% down, where 45% of kBand is mixed in; 0.07 away it has fallen to
    // about 0.37 of that.
    const double v = (y + 0.5) / size;
    const double band = std::exp(-std::pow((v - 0.74) / 0.07, 2));
    return mix(mix(kTileTop, kTileBottom, v), kBand, 0.45 * band);
}

// Signed distance from the pixel centre to the tile's rounded outline, negative inside.
double tileDistance(int x, int y, int size)
{
    // size / 32 divides whole numbers: 16 and 24 get no margin, 32 and 48 get 1, 128 gets 4 and
    // 256 gets 8.
    const double margin = size / 32, radius = size * 0.2;
    const double lo = margin + radius, hi = size - margin - radius;
    const double px = x + 0.5, py = y + 0.5;
    // The nearest point of the inner square is the arc's centre in a corner and the point straight
    // inwards along a side. At size 32 the left side has lo = 7.4 and radius 6.4, so column 0
    // gives 0.5 and column 1 gives -0.5. Inside the square the result is a flat -radius, which
    // must stay deeper than drawIcon's two rings or the tile would never show.
    const double cx = std::clamp(px, lo, hi), cy = std::clamp(py, lo, hi);
    return std::hypot(px - cx, py - cy) - radius;
}

}  // namespace

std::map<int, LetterMap> readSmallLetters(std::string_view text, const std::string& file,
                                          issue::Diagnostics& diagnostics)
{
    std::map<int, LetterMap> letters;
    const art::GridSource source = art::readGridSource(text, file, diagnostics);
    for (const art::GridLine& line : source.directives)
        diagnostics.error(file, line.number, 1, "expected a block ': SIZE'");
    for (const art::GridBlock& block : source.blocks) {
        int size = 0;
        // The range test refuses the large sizes that kIconSizes also holds; the search refuses
        // those in between, such as 20.
        if (block.words.size() != 1 || !art::parseNumber(block.words[0], size) || size < 16 || size > 32 ||
            std::find(std::begin(kIconSizes), std::end(kIconSizes), size) == std::end(kIconSizes)) {
            diagnostics.error(file, block.header.number, 1, "write ': SIZE', a small icon size: 16, 24 or 32");
            continue;
        }
        LetterMap map;
        for (const art::GridLine& row : block.rows) {
            if (int(row.text.size()) != size || row.text.find_first_not_of(".#ws") != std::string_view::npos) {
                diagnostics.error(file, row.number, 1,
                                  "a row is " + std::to_string(size) + " characters of '.', '#', 'w' and 's'");
                // The rest of the block is skipped, so it gives one row error; if it is now short,
                // the count error follows.
                break;
            }
            map.emplace_back(row.text);
        }
        // A letter is kept only with exactly size rows, each already checked for its width. A
        // second block of the same size replaces the first.
        if (int(map.size()) != size)
            diagnostics.error(file, block.header.number, 1,
                              "the " + std::to_string(size) + "-pixel letter needs " + std::to_string(size) + " rows");
        else
            letters[size] = std::move(map);
    }
    return letters;
}

LetterMap fontLetter(const issue::PaletteImage& bigFont, int size)
{
    constexpr int kCell = 32;
    // Cells lie side by side from the space character on: 'Q' is 81, so its cell is number 49 and
    // starts at column 1568.
    const int cell = ('Q' - 32) * kCell;
    if (bigFont.width < cell + kCell || bigFont.height < kCell)
        return {};
    // Coordinates are relative to the cell, and anything outside it counts as blank, so the
    // shifted lookups below never pick up a neighbouring letter.
    const auto ink = [&](int x, int y) {
        return x >= 0 && x < kCell && y >= 0 && y < kCell &&
               bigFont.pixels[size_t(y) * size_t(bigFont.width) + size_t(cell + x)] != 0;
    };
    // The bounds start inside out, so the first inked pixel sets all four; x1 still at -1 means
    // the cell is blank.
    int x0 = kCell, x1 = -1, y0 = kCell, y1 = -1;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (ink(x, y))
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    if (x1 < 0)
        return {};
    // For a letter 28 rows high, size 48 gives 1.06 and scale 1, and size 256 gives 5.67 and scale
    // 6.
    const int scale = std::max(1, int(std::lround(size * 0.62 / (y1 - y0 + 1))));
    const int left = (size - (x1 - x0 + 1) * scale) / 2, top = (size - (y1 - y0 + 1) * scale) / 2;
    const auto letterAt = [&](int x, int y) {
        // The tests against left and top are needed because division rounds towards zero: at scale
        // 3, one pixel left of the letter gives -1 / 3 = 0 and would repeat its first column.
        return x >= left && y >= top && ink(x0 + (x - left) / scale, y0 + (y - top) / scale);
    };
    // The intro's passes in its order: shadow, highlight, face.
    LetterMap map(size_t(size), std::string(size_t(size), '.'));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            char& c = map[size_t(y)][size_t(x)];
            // Looking up and left makes the shadow fall one font pixel down and right; the
            // highlight looks the other way. Later tests overwrite earlier ones, so the face wins.
            if (letterAt(x - scale, y - scale))
                c = 's';
            if (letterAt(x + scale, y + scale))
                c = 'w';
            if (letterAt(x, y))
                c = '#';
        }
    return map;
}

RgbaImage drawIcon(int size, const LetterMap& letter)
{
    // The chrome runs from the top to the bottom of the face.
    int inkTop = size, inkBottom = 0;
    // Only '#' rows count, so the shadow and highlight do not stretch the gradient. Without any
    // '#' the bounds stay inside out, but then nothing reads them.
    for (int y = 0; y < int(letter.size()); ++y)
        if (letter[size_t(y)].find('#') != std::string::npos)
            inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
    const int ring = std::max(1, size / 64);
    RgbaImage image{size, std::vector<uint8_t>(size_t(size) * size_t(size) * 4)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = tileDistance(x, y, size);
            // Pixels outside the outline also take the edge colour, so the half-transparent border
            // blends from it.
            Colour c = -d < ring ? kEdge : -d < 2 * ring ? kRim
                                                         : tileColour(y, size);
            const char role = y < int(letter.size()) && x < int(letter[size_t(y)].size()) ? letter[size_t(y)][size_t(x)] : '.';
            if (-d >= 2 * ring && role == 's')
                c = kShadow;
            else if (-d >= 2 * ring && role == 'w')
                c = kHighlight;
            else if (-d >= 2 * ring && role == '#') {
                // With the face on rows 3 to 12, row 7 gives 0.44, the pale end of the sky, and
                // row 8 gives 0.56, already steel. The max avoids dividing by zero for a face one
                // row high.
                const double v = double(y - inkTop) / std::max(1, inkBottom - inkTop);
                c = v < kHorizon ? mix(kSkyTop, kSkyLow, v / kHorizon)
                                 : mix(kSteelHigh, kSteelLow, (v - kHorizon) / (1 - kHorizon));
            }
            uint8_t* out = &image.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            out[0] = uint8_t(std::lround(c.r));
            out[1] = uint8_t(std::lround(c.g));
            out[2] = uint8_t(std::lround(c.b));
            // Coverage fades over one pixel across the outline: 255 at d = -0.5 or deeper, 128 at
            // 0, nothing from 0.5 outwards.
            out[3] = uint8_t(std::lround(255 * std::clamp(0.5 - d, 0.0, 1.0)));
        }
    return image;
}

std::vector<uint8_t> encodeRgbaPng(const RgbaImage& image)
{
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back here with a nonzero value, so a failure in any call
    // below lands in the else branch and drops the partial bytes. png and info are set before this
    // point and not changed after it, so they are still valid for the clean-up.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(
            png, &bytes,
            [](png_structp p, png_bytep data, size_t length) {
                auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
                out->insert(out->end(), data, data + length);
            },
            nullptr);
        png_set_IHDR(png, info, png_uint_32(image.size), png_uint_32(image.size), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.size; ++y)
            png_write_row(png, &image.rgba[size_t(y) * size_t(image.size) * 4]);
        png_write_end(png, nullptr);
    } else {
        bytes.clear();
    }
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::vector<uint8_t> encodeIco(const std::vector<std::pair<int, std::vector<uint8_t>>>& pngs)
{
    std::vector<uint8_t> ico;
    // ICO fields are little-endian, low byte first, whatever the host's order.
    const auto u16 = [&](uint32_t v) {
        ico.push_back(uint8_t(v));
        ico.push_back(uint8_t(v >> 8));
    };
    const auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    u16(0);
    u16(1);  // an icon, not a cursor
    u16(uint32_t(pngs.size()));
    // Image data begins after the 6-byte header and 16 bytes per entry: six images start at 102.
    uint32_t offset = uint32_t(6 + 16 * pngs.size());
    for (const auto& [size, png] : pngs) {
        ico.push_back(uint8_t(size % 256));  // 0 stands for 256
        ico.push_back(uint8_t(size % 256));
        ico.push_back(0);  // no palette
        ico.push_back(0);
        u16(1);   // planes
        u16(32);  // bits per pixel
        u32(uint32_t(png.size()));
        u32(offset);
        offset += uint32_t(png.size());
    }
    // The images must follow in the order of the entries, because the offsets were added up in
    // that order.
    for (const auto& entry : pngs)
        ico.insert(ico.end(), entry.second.begin(), entry.second.end());
    return ico;
}

}  // namespace quarnex::icons

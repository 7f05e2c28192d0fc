// The painter's tools: an 800 x 600 indexed canvas, a palette built from colour ramps, ordered
// dithering onto a ramp, value noise, and small sprites written as text.
#pragma once

#include "issue/skin_geometry.h"
#include "issue/png_io.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace quarnex::skinpaint {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// A run of palette entries from dark to light.
struct Ramp {
    int first = 0;
    int count = 0;

    // The entry for t in 0..1, rounded to the nearest level.
    int at(double t) const;
    // The entry for t, dithered with a 4 x 4 ordered pattern at (x, y).
    int dither(double t, int x, int y) const;
};

// Colour stops of a ramp: position 0..1 and colour.
struct Stop {
    double at;
    Rgb colour;
};

class Palette {
public:
    // Entry 0, the page fill.
    explicit Palette(Rgb fill);
    // The next count entries, graded through the stops.
    Ramp addRamp(int count, std::initializer_list<Stop> stops);
    // Entry index set to colour (for the label paints at the top of the palette).
    void set(int index, Rgb colour);
    const std::array<uint8_t, 768>& bytes() const { return bytes_; }

private:
    std::array<uint8_t, 768> bytes_{};
    int next_ = 1;
};

class Canvas {
public:
    Canvas() : pixels_(size_t(kSkinWidth) * kSkinHeight, 0) {}

    bool inside(int x, int y) const { return x >= 0 && x < kSkinWidth && y >= 0 && y < kSkinHeight; }
    void set(int x, int y, int index)
    {
        if (inside(x, y))
            pixels_[size_t(y) * kSkinWidth + size_t(x)] = uint8_t(index);
    }
    int get(int x, int y) const { return inside(x, y) ? pixels_[size_t(y) * kSkinWidth + size_t(x)] : 0; }
    issue::PaletteImage image(const Palette& palette) const;

private:
    std::vector<uint8_t> pixels_;
};

// The 4 x 4 ordered-dither threshold at (x, y), in (0, 1).
double bayer(int x, int y);

// A hash of (x, y, seed) in 0..1.
double unit(int x, int y, uint32_t seed);

// Smooth value noise in 0..1 with octaves, the largest of the given period in pixels.
double noise(double x, double y, double period, int octaves, uint32_t seed);

// Inside the rectangle x0..x1, y0..y1 with its corners cut at 45 degrees by cut pixels.
bool inChamfered(int x, int y, const SkinArea& r, int cut);
// Inside the rectangle with its corners rounded to the given radius.
bool inRounded(int x, int y, const SkinArea& r, int radius);

// A small picture as rows of characters; each character names a palette entry through the
// legend, '.' leaves the canvas as it is.
struct Legend {
    char key;
    int index;
};
void stamp(Canvas& canvas, int left, int top, std::initializer_list<std::string_view> rows,
           std::initializer_list<Legend> legend);

}  // namespace quarnex::skinpaint

/*
 * Painting works in palette indexes: addRamp grades colour stops into consecutive entries, a Ramp
 * turns a brightness into one of them, and the canvas keeps the indexes until image() joins them
 * with the palette. Textures start from hash(), which unit() scales to 0..1 and noise() blends
 * into smooth layers. No random state is kept, so the same coordinates and seed give the same
 * picture on each run.
 */
#include "tools/skinpaint/canvas.h"

#include <algorithm>
#include <cmath>

namespace quarnex::skinpaint {

int Ramp::at(double t) const
{
    return first + std::clamp(int(std::lround(t * (count - 1))), 0, count - 1);
}

int Ramp::dither(double t, int x, int y) const
{
    // The threshold decides between two neighbouring levels. With 64 entries and t = 0.5 the level
    // is 31.5, so half the pixels of each 4 x 4 cell get 31 and half get 32.
    return first + std::clamp(int(std::floor(t * (count - 1) + bayer(x, y))), 0, count - 1);
}

Palette::Palette(Rgb fill)
{
    set(0, fill);
}

Ramp Palette::addRamp(int count, std::initializer_list<Stop> stops)
{
    const Ramp ramp{next_, count};
    const std::vector<Stop> s(stops);
    for (int i = 0; i < count; ++i) {
        const double t = count == 1 ? 0 : double(i) / (count - 1);
        size_t k = 0;
        // Finds the pair of stops around t and stays on the last pair at the end. At least two
        // stops are needed, in rising order.
        while (k + 2 < s.size() && t > s[k + 1].at)
            ++k;
        const double span = s[k + 1].at - s[k].at;
        const double u = span > 0 ? std::clamp((t - s[k].at) / span, 0.0, 1.0) : 0.0;
        const Rgb& a = s[k].colour;
        const Rgb& b = s[k + 1].colour;
        set(next_ + i, {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u});
    }
    next_ += count;
    return ramp;
}

void Palette::set(int index, Rgb colour)
{
    const auto channel = [](double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
    bytes_[size_t(3 * index)] = channel(colour.r);
    bytes_[size_t(3 * index + 1)] = channel(colour.g);
    bytes_[size_t(3 * index + 2)] = channel(colour.b);
}

issue::PaletteImage Canvas::image(const Palette& palette) const
{
    issue::PaletteImage image;
    image.width = kSkinWidth;
    image.height = kSkinHeight;
    image.pixels = pixels_;
    image.palette = palette.bytes();
    return image;
}

double bayer(int x, int y)
{
    static constexpr int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Adding 0.5 keeps the thresholds between 1/32 and 31/32, so 0 gives no pixels and 1 gives all
    // of them.
    return (kMatrix[y & 3][x & 3] + 0.5) / 16.0;
}

namespace {

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

}  // namespace

double unit(int x, int y, uint32_t seed)
{
    return (hash(uint32_t(x), uint32_t(y), seed) & 0xFFFFu) / 65535.0;
}

double noise(double x, double y, double period, int octaves, uint32_t seed)
{
    double sum = 0, weight = 0, amplitude = 1, scale = 1.0 / period;
    for (int octave = 0; octave < octaves; ++octave) {
        const double fx = x * scale, fy = y * scale;
        // floor, unlike a cast, also rounds down below zero, which keeps tx and ty in 0..1.
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        const double tx = fx - ix, ty = fy - iy;
        const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        const uint32_t s = seed + uint32_t(octave) * 977u;
        const double top = unit(ix, iy, s) * (1 - sx) + unit(ix + 1, iy, s) * sx;
        const double bottom = unit(ix, iy + 1, s) * (1 - sx) + unit(ix + 1, iy + 1, s) * sx;
        sum += amplitude * (top * (1 - sy) + bottom * sy);
        weight += amplitude;
        amplitude *= 0.5;
        scale *= 2;
    }
    // Dividing by the summed amplitudes, 1.75 for three octaves, keeps the result in 0..1; octaves
    // must be at least 1.
    return sum / weight;
}

bool inChamfered(int x, int y, const SkinArea& r, int cut)
{
    if (!r.contains(x, y))
        return false;
    const int dx = std::min(x - r.x0, r.x1 - x), dy = std::min(y - r.y0, r.y1 - y);
    return dx + dy >= cut;
}

bool inRounded(int x, int y, const SkinArea& r, int radius)
{
    if (!r.contains(x, y))
        return false;
    const int cx = std::clamp(x, r.x0 + radius, r.x1 - radius), cy = std::clamp(y, r.y0 + radius, r.y1 - radius);
    const double dx = x - cx, dy = y - cy;
    // The limit equals radius * (radius + 1). For radius 5 it is 30, so offset (5, 2) with 29 is
    // inside and (4, 4) with 32 is not.
    return dx * dx + dy * dy <= (radius + 0.5) * (radius + 0.5) - 0.25;
}

void stamp(Canvas& canvas, int left, int top, std::initializer_list<std::string_view> rows,
           std::initializer_list<Legend> legend)
{
    int y = top;
    for (const std::string_view row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            for (const Legend& entry : legend)
                if (row[i] == entry.key)
                    canvas.set(left + int(i), y, entry.index);
        ++y;
    }
}

}  // namespace quarnex::skinpaint

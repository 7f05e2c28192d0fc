// The two reader skins, "Grunge" and "Carbon". Both follow the reader's layout: page area and
// menu panel filled with the skin's darkest colour, a scroll-bar track right of the page, and
// the ten buttons with their labels at the rectangles where the reader hit-tests them.
#include "tools/art/skins.h"

#include "tools/art/glyph_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace quarnex::art {
namespace {

// Every painter works in these dimensions, and the button, panel and track coordinates below are
// absolute positions within them.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Palette layout shared by both skins: 0 the page fill, 1..127 the texture ramp, 128..191 the
// frame metal ramp, 192..255 the accent ramp for labels and the logo.
constexpr int kTexture = 1, kTextureLevels = 127;
constexpr int kMetal = 128, kMetalLevels = 64;
constexpr int kAccent = 192, kAccentLevels = 64;

// Channels run 0..255 but stay doubles, so that mix can interpolate between two colours and round
// only when the palette is written.
struct Rgb {
    double r, g, b;
};

// Because x1 and y1 belong to the area, a width is x1 - x0 + 1: the Grunge page, 19..770, is 752
// pixels wide.
struct Rect {
    int x0, y0, x1, y1;  // inclusive
};

// The painted face runs from x to x + w and from y to y + h, both ends included, so a w of 88
// covers 89 columns.
struct Button {
    int x, y, w, h;
    std::string_view label;
};

// Everything in which the two skins differ. The painters read it and keep no state of their own;
// page, panel and track are interiors, and their frames are drawn outside them.
struct SkinStyle {
    Rgb fill;
    Rgb textureDark, textureLight;
    Rgb metalDark, metalLight;
    Rgb accentDark, accentLight;
    Rect page, panel, track;
    Button buttons[10];
    // The base of all the noise. Painters add small offsets such as 11 or 21, so that the grain of
    // one part does not repeat that of another.
    uint32_t seed;
    // Selects the background texture, the scratches and the row of the logo.
    bool carbon;
};

const SkinStyle kGrunge = {
    {0, 0, 0},
    {10, 7, 6}, {150, 112, 84},
    {14, 12, 12}, {196, 186, 176},
    {60, 24, 6}, {255, 214, 140},
    {19, 192, 770, 570}, {144, 39, 651, 147}, {776, 192, 790, 570},
    {{35, 40, 88, 19, "quit"}, {35, 65, 88, 19, "charts"}, {35, 90, 88, 19, "articles"},
     {672, 65, 88, 19, "Rules"}, {672, 90, 88, 19, "Help"}, {672, 40, 88, 19, "music"},
     {9, 132, 57, 19, "1"}, {73, 132, 57, 19, "2"}, {665, 132, 57, 19, "3"}, {729, 132, 57, 19, "4"}},
    0x51A7E,
    false,
};

const SkinStyle kCarbon = {
    {4, 2, 4},
    {8, 8, 12}, {118, 126, 146},
    {12, 14, 20}, {178, 196, 222},
    {4, 30, 60}, {150, 230, 255},
    {21, 193, 771, 571}, {144, 36, 652, 148}, {780, 193, 795, 571},
    {{25, 49, 76, 19, "quit"}, {25, 73, 76, 19, "charts"}, {25, 97, 76, 19, "articles"},
     {698, 73, 76, 19, "Rules"}, {698, 97, 76, 19, "Help"}, {698, 49, 76, 19, "music"},
     {18, 137, 43, 8, "1"}, {79, 137, 44, 8, "2"}, {669, 137, 44, 8, "3"}, {733, 137, 43, 8, "4"}},
    0xCA4B0,
    true,
};

// Unsigned arithmetic wraps by definition, so the same coordinates and seed give the same value on
// every run and a skin always comes out with the same pixels.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

// Scales the low 16 bits of the hash to 0..1 with both ends included, so a caller that multiplies
// by a width can land exactly on that width.
double unit(uint32_t x, uint32_t y, uint32_t seed) { return (hash(x, y, seed) & 0xFFFF) / 65535.0; }

// Smooth value noise with octaves, 0..1.
double fractalNoise(double x, double y, uint32_t seed)
{
    // Five octaves on lattices of 64, 32, 16, 8 and 4 pixels, each with half the strength of the
    // one before.
    double sum = 0, weight = 0, amplitude = 1, scale = 1.0 / 64;
    for (int octave = 0; octave < 5; ++octave) {
        const double fx = x * scale, fy = y * scale;
        // floor instead of a plain cast keeps tx and ty within 0..1 for negative coordinates as
        // well.
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        const double tx = fx - ix, ty = fy - iy;
        // This curve is flat at both ends, so neighbouring lattice cells join without a crease. A
        // tx of 0.25 becomes 0.15625.
        const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        // A separate seed per octave keeps lattice points with equal numbers from repeating their
        // value at the next scale.
        const uint32_t s = seed + uint32_t(octave) * 977;
        const double top = unit(ix, iy, s) * (1 - sx) + unit(ix + 1, iy, s) * sx;
        const double bottom = unit(ix, iy + 1, s) * (1 - sx) + unit(ix + 1, iy + 1, s) * sx;
        sum += amplitude * (top * (1 - sy) + bottom * sy);
        weight += amplitude;
        amplitude *= 0.5;
        scale *= 2;
    }
    // The amplitudes add up to 1.9375; dividing by that brings the result back to 0..1.
    return sum / weight;
}

// Holds palette indices row by row, starting at entry 0. Colours do not matter until fillPalette
// runs on the finished picture.
class Canvas {
public:
    Canvas() : pixels_(size_t(kWidth) * kHeight, 0) {}

    // Pixels outside the picture are dropped, so the painters need no clipping of their own for
    // frames, rivets and shadows.
    void set(int x, int y, int index)
    {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
            pixels_[size_t(y) * kWidth + x] = uint8_t(index);
    }
    // The coordinates must lie inside the picture: unlike set, this does not test them.
    int get(int x, int y) const { return pixels_[size_t(y) * kWidth + x]; }
    void fill(const Rect& r, int index)
    {
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                set(x, y, index);
    }
    // A mutable reference, so that paintSkin can move the buffer out instead of copying it.
    std::vector<uint8_t>& pixels() { return pixels_; }

private:
    std::vector<uint8_t> pixels_;
};

// Turns a brightness of 0..1 into an entry of one ramp. Values beyond the range are clamped, so
// they never stray into the neighbouring ramp. For the metal ramp a t of 0.62 gives step 39, entry
// 167.
int ramp(int base, int levels, double t)
{
    return base + std::clamp(int(std::lround(t * (levels - 1))), 0, levels - 1);
}

// Covers every pixel, so it has to come before the other painters. It writes texture entries only,
// which keeps entry 0 free for the page and the panel.
void paintBackground(Canvas& canvas, const SkinStyle& style)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            double t;
            if (style.carbon) {
                // Twill weave: 6-pixel fibre bundles alternating direction, lit from the top.
                const int cell = 6;
                // A checkerboard of cells: where the sum is even the fibre's profile runs over y,
                // elsewhere over x and at 0.8 of the brightness.
                const bool across = ((x / cell) + (y / cell)) % 2 == 0;
                // The half pixel samples at pixel centres, 0.5 to 5.5, so the sine is symmetrical
                // and does not drop to zero at the cell's edge.
                const double phase = (across ? y % cell : x % cell) + 0.5;
                const double fibre = std::sin(std::numbers::pi * phase / cell);
                // Falls from 0.75 in the top row to about 0.4 in the bottom row.
                const double light = 0.75 - 0.35 * y / kHeight;
                t = (0.12 + 0.22 * fibre * light + 0.05 * unit(x, y, style.seed)) * (across ? 1.0 : 0.8);
            } else {
                // Rusty plate: fractal stains, fine grain and a few scratches.
                const double stain = fractalNoise(x, y, style.seed);
                const double grain = unit(x, y, style.seed + 1);
                // Squaring the stain holds the middle values down and leaves the bright rust to
                // the peaks: 0.5 adds 0.105, 0.8 adds about 0.27.
                t = 0.06 + 0.42 * stain * stain + 0.06 * grain;
                // Halved coordinates make the blotches twice as large as the stains they darken.
                const double blotch = fractalNoise(x * 0.5, y * 0.5, style.seed + 7);
                if (blotch > 0.62)
                    t *= 0.55;
            }
            canvas.set(x, y, ramp(kTexture, kTextureLevels, t));
        }
    if (!style.carbon) {
        // Each scratch draws its start, angle, length and tone from the noise at (s, 1) to (s, 5).
        // The plate must be complete by now, because a scratch shifts the level it finds.
        for (int s = 0; s < 70; ++s) {
            const double x0 = unit(s, 1, style.seed) * kWidth, y0 = unit(s, 2, style.seed) * kHeight;
            const double angle = unit(s, 3, style.seed) * std::numbers::pi;
            const int length = 20 + int(unit(s, 4, style.seed) * 90);
            const bool light = unit(s, 5, style.seed) > 0.4;
            for (int i = 0; i < length; ++i) {
                // The angle lies in 0..pi, so scratches run level or downwards, and the factor 0.3
                // flattens them.
                const int x = int(x0 + i * std::cos(angle)), y = int(y0 + i * std::sin(angle) * 0.3);
                // get needs this test, since a scratch may start on the very edge or run out of
                // the picture.
                if (x < 0 || x >= kWidth || y < 0 || y >= kHeight)
                    continue;
                const int level = canvas.get(x, y) - kTexture;
                // Clamping to 0..126 keeps the pixel in the texture ramp; a dark scratch over
                // level 4 would otherwise reach an index below zero.
                canvas.set(x, y, kTexture + std::clamp(level + (light ? 14 : -10), 0, kTextureLevels - 1));
            }
        }
    }
}

// A raised metal frame of the given width around r (outside it), light from the top left.
void paintFrame(Canvas& canvas, const Rect& r, int width, const SkinStyle& style)
{
    // Rings are drawn from the inside out and edge fades with them: 1, 0.75, 0.5 and 0.25 for a
    // width of 4. The top and left bases are the higher ones.
    for (int d = 1; d <= width; ++d) {
        const double edge = 1.0 - double(d - 1) / width;
        for (int x = r.x0 - d; x <= r.x1 + d; ++x) {
            const double grain = 0.06 * unit(x, d, style.seed + 11);
            canvas.set(x, r.y0 - d, ramp(kMetal, kMetalLevels, 0.30 + 0.45 * edge + grain));
            canvas.set(x, r.y1 + d, ramp(kMetal, kMetalLevels, 0.12 + 0.10 * edge + grain));
        }
        // The sides run over the corners again, so the corner pixels end up with the side tones.
        for (int y = r.y0 - d; y <= r.y1 + d; ++y) {
            const double grain = 0.06 * unit(d, y, style.seed + 12);
            canvas.set(r.x0 - d, y, ramp(kMetal, kMetalLevels, 0.26 + 0.40 * edge + grain));
            canvas.set(r.x1 + d, y, ramp(kMetal, kMetalLevels, 0.10 + 0.10 * edge + grain));
        }
    }
    // Outer dark outline separates the frame from the texture.
    const int o = width + 1;
    for (int x = r.x0 - o; x <= r.x1 + o; ++x) {
        canvas.set(x, r.y0 - o, kTexture);
        canvas.set(x, r.y1 + o, kTexture);
    }
    for (int y = r.y0 - o; y <= r.y1 + o; ++y) {
        canvas.set(r.x0 - o, y, kTexture);
        canvas.set(r.x1 + o, y, kTexture);
    }
}

// Puts a rivet diagonally outside each corner of r. The distance test removes just the four corner
// pixels of the 5 x 5 square, and the tone falls towards the lower right. At an inset of 9 the
// rivets start 7 pixels out, clear of the outline at 5.
void paintRivets(Canvas& canvas, const Rect& r, int inset)
{
    const int xs[] = {r.x0 - inset, r.x1 + inset};
    const int ys[] = {r.y0 - inset, r.y1 + inset};
    for (int cx : xs)
        for (int cy : ys)
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (dx * dx + dy * dy <= 5)
                        canvas.set(cx + dx, cy + dy,
                                   ramp(kMetal, kMetalLevels, 0.75 - 0.12 * (dx + dy)));
}

// Text in the glyph art's bold shapes, one accent level per row, with a dark drop shadow.
void paintLabel(Canvas& canvas, std::string_view text, int centreX, int top, double brightness)
{
    const int width = int(text.size()) * kCellWidth;
    const int left = centreX - width / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const CellShape shape = glyphShape(uint8_t(text[i]));
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                // A pixel also counts when its left neighbour is set, which thickens each stroke
                // by one pixel. The test stays inside the cell.
                const bool on = shape[y][x] || (x > 0 && shape[y][x - 1]);
                if (!on)
                    continue;
                const int px = left + int(i) * kCellWidth + x, py = top + y;
                canvas.set(px + 1, py + 1, kTexture);
            }
        // The ink follows the shadow, so it wins where the two overlap.
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x)
                if (shape[y][x] || (x > 0 && shape[y][x - 1]))
                    canvas.set(left + int(i) * kCellWidth + x, top + y,
                               ramp(kAccent, kAccentLevels, brightness * (1.0 - 0.045 * y)));
    }
}

void paintButton(Canvas& canvas, const Button& b, const SkinStyle& style)
{
    for (int y = b.y; y <= b.y + b.h; ++y)
        for (int x = b.x; x <= b.x + b.w; ++x) {
            // max guards the division when a button has no height.
            const double down = double(y - b.y) / std::max(1, b.h);
            double t = 0.34 - 0.20 * down + 0.03 * unit(x, y, style.seed + 21);
            // Left and top are tested first, so the top right and bottom left corners turn out
            // light.
            if (x == b.x || y == b.y)
                t = 0.62;
            else if (x == b.x + b.w || y == b.y + b.h)
                t = 0.06;
            canvas.set(x, y, ramp(kMetal, kMetalLevels, t));
        }
    // Cap rows of the glyphs (cell rows 2..8) centred in the button.
    const int top = b.y + (b.h + 1 - 7) / 2 - 2;
    // For a button at y 40 with h 19, top is 40 + 6 - 2 = 44 and the cap rows fall on 46..52 of
    // the face's 40..59.
    paintLabel(canvas, b.label, b.x + (b.w + 1) / 2, top, 0.95);
}

// The magazine's name in big letters between the control panel and the page.
void paintLogo(Canvas& canvas, int top)
{
    const issue::PaletteImage font = makeBigFont();
    const std::string_view name = "QUARNEX";
    // Seven letters of 32 pixels take 224, so the name starts at 400 - 112 = 288.
    const int left = kWidth / 2 - int(name.size()) * 16;
    // Anything outside the letter's own cell counts as blank. Without that test the shadow
    // look-ups at x - 1 and x - 2 would read the neighbouring letter in the font sheet.
    const auto glyphPixel = [&](char c, int x, int y) {
        if (x < 0 || x >= 32 || y < 0 || y >= 32)
            return false;
        return font.pixels[size_t(y) * font.width + size_t(c - 32) * 32 + x] != 0;
    };
    for (size_t i = 0; i < name.size(); ++i)
        for (int y = -1; y <= 32; ++y)
            for (int x = -1; x <= 32; ++x) {
                const int px = left + int(i) * 32 + x, py = top + y;
                // Ink is tested first; a blank pixel becomes shadow when there is ink one or two
                // steps up and to the left.
                if (glyphPixel(name[i], x, y))
                    canvas.set(px, py, ramp(kAccent, kAccentLevels, 0.98 - 0.6 * y / 32.0));
                else if (glyphPixel(name[i], x - 1, y - 1) || glyphPixel(name[i], x - 2, y - 2))
                    canvas.set(px, py, kTexture);
            }
}

// Entry 0 and the three ramps fill all 256 entries: 1 + 127 + 64 + 64.
void fillPalette(issue::PaletteImage& image, const SkinStyle& style)
{
    const auto put = [&](int index, Rgb c) {
        image.palette[3 * index] = uint8_t(std::lround(c.r));
        image.palette[3 * index + 1] = uint8_t(std::lround(c.g));
        image.palette[3 * index + 2] = uint8_t(std::lround(c.b));
    };
    const auto mix = [](Rgb a, Rgb b, double t) {
        return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
    };
    put(0, style.fill);
    // Dividing by levels - 1 makes the last step exactly the light colour. Step 63 of the Grunge
    // texture is halfway and rounds to 80, 60, 45.
    for (int i = 0; i < kTextureLevels; ++i)
        put(kTexture + i, mix(style.textureDark, style.textureLight, double(i) / (kTextureLevels - 1)));
    for (int i = 0; i < kMetalLevels; ++i)
        put(kMetal + i, mix(style.metalDark, style.metalLight, double(i) / (kMetalLevels - 1)));
    for (int i = 0; i < kAccentLevels; ++i)
        put(kAccent + i, mix(style.accentDark, style.accentLight, double(i) / (kAccentLevels - 1)));
}

// Later painters cover earlier ones, so the order counts: texture, frames and rivets, then the
// filled interiors, and the buttons and logo last.
issue::PaletteImage paintSkin(const SkinStyle& style)
{
    Canvas canvas;
    paintBackground(canvas, style);
    paintFrame(canvas, style.page, 4, style);
    paintFrame(canvas, style.panel, 4, style);
    paintFrame(canvas, style.track, 2, style);
    paintRivets(canvas, style.page, 9);
    paintRivets(canvas, style.panel, 9);
    canvas.fill(style.page, 0);
    canvas.fill(style.panel, 0);
    // The track: a dark groove with a faint centre line under the thumb.
    for (int y = style.track.y0; y <= style.track.y1; ++y)
        for (int x = style.track.x0; x <= style.track.x1; ++x)
            canvas.set(x, y, kTexture + (x == (style.track.x0 + style.track.x1) / 2 ? 6 : 1));
    for (const Button& button : style.buttons)
        paintButton(canvas, button, style);
    // The first row below the panel's frame and its outline; 32 rows further down the letters
    // still end above the page's frame.
    paintLogo(canvas, style.carbon ? 154 : 153);

    issue::PaletteImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.pixels = std::move(canvas.pixels());
    fillPalette(image, style);
    return image;
}

}  // namespace

// Any number other than 1 gives Carbon. The picture is painted afresh on every call.
issue::PaletteImage makeSkin(int skin)
{
    return paintSkin(skin == 1 ? kGrunge : kCarbon);
}

}  // namespace quarnex::art


// "Grunge": a wall of riveted steel plates under a warm light from the top left. The page and
// the menu panel sit behind heavy bolted bezels; rust runs down from rivets and seams, grime
// gathers at the bottom of each plate, the plates are pitted, and the name is sprayed on
// through a stencil. The buttons are blackened steel slabs with chipped edges.
#include "tools/skinpaint/canvas.h"
#include "tools/skinpaint/logo.h"
#include "tools/skinpaint/paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quarnex::skinpaint {
namespace {

constexpr uint32_t kSeed = 0x6A17u;

struct Materials {
    Ramp steel, rust, grime, paint;
};

Materials makePalette(Palette& palette)
{
    Materials m;
    m.steel = palette.addRamp(64, {{0.0, {7, 7, 8}},
                                   {0.25, {46, 44, 42}},
                                   {0.5, {100, 96, 90}},
                                   {0.75, {158, 151, 140}},
                                   {1.0, {228, 220, 204}}});
    m.rust = palette.addRamp(48, {{0.0, {18, 9, 5}},
                                  {0.3, {62, 27, 12}},
                                  {0.6, {118, 52, 22}},
                                  {0.85, {178, 92, 40}},
                                  {1.0, {224, 150, 86}}});
    m.grime = palette.addRamp(32, {{0.0, {5, 4, 3}}, {0.5, {42, 36, 26}}, {1.0, {92, 82, 58}}});
    m.paint = palette.addRamp(32, {{0.0, {40, 30, 8}}, {0.5, {150, 116, 30}}, {1.0, {240, 200, 84}}});
    palette.set(kLabelInk, {252, 246, 226});
    palette.set(kLabelInk + 1, {240, 232, 208});
    palette.set(kLabelInk + 2, {226, 214, 186});
    palette.set(kLabelInk + 3, {208, 194, 164});
    palette.set(kLabelOutline, {8, 6, 4});
    palette.set(kFastenerGlint, {250, 244, 228});
    return m;
}

const SkinGeometry& kGeometry = skinGeometry(1);

// The bezels: one plate around the page and the scroll track, one around the menu panel.
constexpr SkinArea kPageBezel = {8, 186, 797, 584};
constexpr SkinArea kTrackSlot = {777, 192, 789, 578};
constexpr SkinArea kPanelBezel = {138, 33, 657, 153};
constexpr int kPageCut = 7, kPanelCut = 5;
// The stencilled name, centred in the gutter between the bezels, with its overspray.
constexpr int kLogoLeft = (kSkinWidth - kLogoWidth) / 2;
constexpr int kLogoTop = (kPanelBezel.y1 + 2 + kPageBezel.y0 - 2 - kLogoHeight + 1) / 2;
constexpr SkinArea kLogoBox = {kLogoLeft - 2, kLogoTop - 2, kLogoLeft + kLogoWidth + 1, kLogoTop + kLogoHeight + 1};
// Half the square each kind of fastener covers with its cast shadow: a wall rivet, a bezel
// rivet, a countersunk screw.
constexpr int kRivetReach = 6, kBezelRivetReach = 5, kCountersunkReach = 2;

// Steel plates of the wall, as rectangles whose edges are the seams.
struct Plate {
    SkinArea area;
    double tone;
};

std::vector<Plate> wallPlates()
{
    std::vector<Plate> plates;
    const int rows[] = {0, 124, 300, 452, 600};
    for (int r = 0; r < 4; ++r) {
        const int offset = r % 2 ? 128 : 0;
        for (int x0 = -256 + offset; x0 < kSkinWidth; x0 += 256) {
            const SkinArea area{std::max(x0, 0), rows[r], std::min(x0 + 255, kSkinWidth - 1), rows[r + 1] - 1};
            if (area.x1 > area.x0)
                plates.push_back({area, 0.42 + 0.08 * unit(x0, r, kSeed + 1)});
        }
    }
    return plates;
}

// Where wall detail must not go: the buttons with their recesses and shadows, the bezels,
// and the logo. Distance in pixels (Chebyshev) from (x, y) to the nearest of them.
double distanceToParts(int x, int y)
{
    double nearest = 1e9;
    const auto consider = [&](const SkinArea& a) {
        const int dx = std::max({a.x0 - x, 0, x - a.x1}), dy = std::max({a.y0 - y, 0, y - a.y1});
        nearest = std::min(nearest, double(std::max(dx, dy)));
    };
    for (int i = 1; i <= kSkinButtons; ++i) {
        const SkinArea box = kGeometry.button[i].box();
        consider({box.x0 - 1, box.y0 - 1, box.x1 + 2, box.y1 + 2});
    }
    consider({kPageBezel.x0 - 1, kPageBezel.y0 - 1, kPageBezel.x1 + 1, kPageBezel.y1 + 1});
    consider({kPanelBezel.x0 - 1, kPanelBezel.y0 - 1, kPanelBezel.x1 + 1, kPanelBezel.y1 + 1});
    consider(kLogoBox);
    return nearest;
}

// One row of rivets per seam, on the plate below or right of it, 8 pixels in, about every
// 64 pixels; a rivet that would come within 4 pixels of a button, bezel or the logo is left
// out, so none is ever cut.
std::vector<Fastener> wallRivets(const std::vector<Plate>& plates)
{
    std::vector<Fastener> rivets;
    const auto place = [&](int x, int y) {
        if (distanceToParts(x, y) > kRivetReach + 4)
            rivets.push_back({x, y, kRivetReach});
    };
    for (const Plate& p : plates) {
        const SkinArea& a = p.area;
        const int x0 = a.x0 + 8, x1 = a.x1 - 8, y0 = a.y0 + 8, y1 = a.y1 - 8;
        const int across = std::max(1, (x1 - x0 + 32) / 64), down = std::max(1, (y1 - y0 + 32) / 64);
        // The last rivet of a row would pair with the next plate's first: a seam has one row.
        // Only a plate at the wall's right edge ends its row with a rivet, when it is wide.
        const bool endsWithRivet = a.x1 == kSkinWidth - 1 && x1 - x0 >= 48;
        for (int i = 0; i < across || (i == across && endsWithRivet); ++i)
            place(x0 + (x1 - x0) * i / across, y0);
        for (int j = 1; j <= down; ++j)
            place(x0, y0 + (y1 - y0) * j / down);
    }
    return rivets;
}

// Rust that has run down the wall from the rivets: each run is widest at its rivet and
// tapers as it goes, a dark core in a lighter halo, sometimes ending in a drip bead.
std::vector<float> rustRuns(const std::vector<Fastener>& rivets)
{
    std::vector<float> field(size_t(kSkinWidth) * kSkinHeight, 0.0f);
    const auto add = [&](int x, int y, double v) {
        if (x >= 0 && x < kSkinWidth && y >= 0 && y < kSkinHeight) {
            float& f = field[size_t(y) * kSkinWidth + size_t(x)];
            f = std::max(f, float(v));
        }
    };
    int n = 0;
    for (const Fastener& r : rivets) {
        ++n;
        if (unit(r.x, r.y, kSeed + 2) < 0.3)
            continue;
        const int streaks = 1 + int(unit(r.x, r.y, kSeed + 3) * 2.2);
        for (int s = 0; s < streaks; ++s) {
            const int length = 14 + int(unit(n, s, kSeed + 4) * 40);
            const double width = 2.2 + unit(n, s, kSeed + 5) * 2.0;
            double x = r.x - 2 + unit(n, s, kSeed + 6) * 4;
            int d = 0;
            for (; d < length && distanceToParts(int(x), r.y + 4 + d) > 3; ++d) {
                x += (unit(n * 64 + s, d, kSeed + 7) - 0.5) * 0.4;
                const double left = 1.0 - double(d) / length;
                const double w = std::max(1.0, width * std::sqrt(left));
                for (int k = -1; k <= int(w) + 1; ++k) {
                    const double centre = (k + 0.5) - w / 2;
                    const double core = std::abs(centre) < w / 4 + 0.5 ? 1.0 : 0.0;
                    const double inside = std::abs(centre) <= w / 2 + 0.5 ? 1.0 : 0.0;
                    add(int(x - w / 2) + k, r.y + 4 + d, (0.5 + 0.22 * core + 0.12 * left) * inside);
                }
            }
            if (d == length && unit(n, s, kSeed + 8) < 0.4)
                for (int dy = 0; dy < 3; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (std::abs(dx) + std::abs(dy - 1) < 2)
                            add(int(x) + dx, r.y + 4 + length + dy, 0.84);
        }
    }
    return field;
}

double smoothstep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Warm light from the top left.
double light(int x, int y)
{
    return 1.08 - 0.22 * x / kSkinWidth - 0.3 * y / kSkinHeight;
}

void paintWall(Canvas& canvas, const Materials& m, const std::vector<Plate>& plates, const std::vector<float>& runs)
{
    std::vector<float> calmDistance(size_t(kSkinWidth) * kSkinHeight);
    for (int y = 0; y < kSkinHeight; ++y)
        for (int x = 0; x < kSkinWidth; ++x)
            calmDistance[size_t(y) * kSkinWidth + size_t(x)] = float(distanceToParts(x, y));
    for (const Plate& plate : plates) {
        const SkinArea& a = plate.area;
        for (int y = a.y0; y <= a.y1; ++y)
            for (int x = a.x0; x <= a.x1; ++x) {
                // Wear calms down near the buttons, bezels and logo, where the plate is wiped.
                const double calm = smoothstep(3, 14, calmDistance[size_t(y) * kSkinWidth + size_t(x)]);
                const double mottle = noise(x, y, 56, 4, kSeed + 10) - 0.5;
                const double streak = noise(x * 0.08, y * 1.5, 3, 2, kSeed + 11) - 0.5;
                double steel = (plate.tone + 0.16 * mottle + 0.05 * streak) * light(x, y);
                // Grime gathers along the bottom of each plate and in oily stains.
                const double toBottom = a.y1 - y;
                // The strip where the name is sprayed was wiped clean of oil.
                const bool underLogo = y > kPanelBezel.y1 && y < kPageBezel.y0;
                const double stain = underLogo ? 0.0 : smoothstep(0.68, 0.8, noise(x, y, 90, 3, kSeed + 13));
                const double grime = (smoothstep(30, 0, toBottom) * (0.5 + noise(x, y, 20, 3, kSeed + 12)) + stain) * calm;
                // Rust: blooms near the plate edges and where the runs came down.
                const double edge = std::min({x - a.x0, a.x1 - x, y - a.y0, a.y1 - y});
                const double bloom = (noise(x, y, 34, 4, kSeed + 14) + 0.2 * smoothstep(14, 0, edge) - 0.14) * (0.55 + 0.45 * calm);
                const double run = runs[size_t(y) * kSkinWidth + size_t(x)];
                const double rust = std::max(bloom, run * (0.8 + 0.3 * noise(x, y, 6, 2, kSeed + 15)));
                const double threshold = 0.6 + (bayer(x, y) - 0.5) * 0.12;
                int index;
                if (rust > threshold) {
                    const double depth = std::clamp((rust - threshold) * 2.2, 0.0, 1.0);
                    const double flake = noise(x, y, 5, 2, kSeed + 17) - 0.5;
                    index = m.rust.dither(0.2 + (0.45 - 0.25 * depth + 0.3 * flake) * light(x, y) + 0.15 * mottle, x, y);
                } else if (grime > 0.75 + (bayer(x, y) - 0.5) * 0.3) {
                    index = m.grime.dither(0.55 * light(x, y) + 0.25 * mottle + 0.1, x, y);
                } else {
                    steel -= 0.12 * std::clamp(grime, 0.0, 1.0);
                    index = m.steel.dither(steel, x, y);
                }
                canvas.set(x, y, index);
            }
        // Seams: a dark joint, a lit edge on the plate below and right of it.
        for (int x = a.x0; x <= a.x1; ++x) {
            canvas.set(x, a.y0, m.steel.at(0.04));
            canvas.set(x, a.y0 + 1, m.steel.dither(0.62 * light(x, a.y0), x, a.y0));
        }
        for (int y = a.y0; y <= a.y1; ++y) {
            canvas.set(a.x0, y, m.steel.at(0.04));
            canvas.set(a.x0 + 1, y, m.steel.dither(0.58 * light(a.x0, y), a.x0, y));
        }
    }
    // Pitting, in a few weathered patches away from the parts: a dark pock with a lit lower rim.
    for (int i = 0; i < 9000; ++i) {
        const int x = int(unit(i, 1, kSeed + 16) * kSkinWidth), y = int(unit(i, 2, kSeed + 16) * kSkinHeight);
        const double patch = noise(x, y, 150, 2, kSeed + 18);
        if (patch < 0.62 || unit(i, 4, kSeed + 16) > (patch - 0.62) * 4 || calmDistance[size_t(y) * kSkinWidth + size_t(x)] < 10)
            continue;
        const int depth = canvas.get(x, y);
        if (depth >= m.steel.first && depth < m.steel.first + m.steel.count) {
            canvas.set(x, y, m.steel.at(0.06));
            if (unit(i, 3, kSeed + 16) < 0.7)
                canvas.set(x + 1, y + 1, m.steel.at(0.7 * light(x, y)));
        }
    }
}

// A domed rivet, 9 x 9, with its rim, a glint from the top left and a cast shadow.
void rivet(Canvas& canvas, const Materials& m, int cx, int cy)
{
    const int shadow = m.steel.at(0.03);
    for (int d = 1; d <= 2; ++d)
        for (int k = -3; k <= 3; ++k) {
            canvas.set(cx + 4 + d - 1, cy + k + d - 1, shadow);
            canvas.set(cx + k + d - 1, cy + 4 + d - 1, shadow);
        }
    stamp(canvas, cx - 4, cy - 4,
          {"..ooooo..", ".ollllmo.", "olgwllmdo", "olwllmmdo", "olllmmmdo", "olmmmmddo", "ommmmddso", ".odddsso.",
           "..ooooo.."},
          {{'o', m.steel.at(0.05)}, {'g', kFastenerGlint}, {'w', m.steel.at(0.9)}, {'l', m.steel.at(0.7)},
           {'m', m.steel.at(0.48)}, {'d', m.steel.at(0.28)}, {'s', m.steel.at(0.17)}});
}

// A bezel rivet, 7 x 7, on the wide sides of the page bezel.
void bezelRivet(Canvas& canvas, const Materials& m, int cx, int cy)
{
    const int shadow = m.steel.at(0.03);
    for (int d = 1; d <= 2; ++d)
        for (int k = -2; k <= 2; ++k) {
            canvas.set(cx + 3 + d - 1, cy + k + d - 1, shadow);
            canvas.set(cx + k + d - 1, cy + 3 + d - 1, shadow);
        }
    stamp(canvas, cx - 3, cy - 3,
          {"..ooo..", ".oglmo.", "owllmdo", "olllmdo", "olmmddo", ".odddo.", "..ooo.."},
          {{'o', m.steel.at(0.05)}, {'g', kFastenerGlint}, {'w', m.steel.at(0.9)}, {'l', m.steel.at(0.72)},
           {'m', m.steel.at(0.5)}, {'d', m.steel.at(0.28)}});
}

// A countersunk screw, 3 x 3, flush in the thin bezels below their lit edge.
void countersunkScrew(Canvas& canvas, const Materials& m, int cx, int cy)
{
    stamp(canvas, cx - 1, cy - 1, {"gmd", "msd", "ddo"},
          {{'g', kFastenerGlint}, {'m', m.steel.at(0.5)}, {'s', m.steel.at(0.06)}, {'d', m.steel.at(0.24)},
           {'o', m.steel.at(0.1)}});
}

// A heavy bezel plate: bevelled, brushed, chamfered at the corners, with a dark outline cut
// into the wall around it and dark lips where it meets the windows it frames.
void bezel(Canvas& canvas, const Materials& m, const SkinArea& outer, int cut, std::initializer_list<SkinArea> windows)
{
    for (int y = outer.y0 - 1; y <= outer.y1 + 1; ++y)
        for (int x = outer.x0 - 1; x <= outer.x1 + 1; ++x) {
            const SkinArea ring{outer.x0 - 1, outer.y0 - 1, outer.x1 + 1, outer.y1 + 1};
            if (!inChamfered(x, y, ring, cut + 1))
                continue;
            if (!inChamfered(x, y, outer, cut)) {
                canvas.set(x, y, m.steel.at(0.02));
                continue;
            }
            bool inWindow = false;
            for (const SkinArea& w : windows)
                inWindow = inWindow || w.contains(x, y);
            if (inWindow)
                continue;
            // Distance to the outer edge decides the bevel: lit top and left, dark bottom and right.
            const int top = y - outer.y0, left = x - outer.x0, bottom = outer.y1 - y, right = outer.x1 - x;
            const bool chamferEdge = !inChamfered(x, y, outer, cut + 1);
            const bool across = std::min(top, bottom) < std::min(left, right);
            const double brushed = across ? noise(x * 0.06, y * 1.5, 3, 2, kSeed + 20) : noise(x * 1.5, y * 0.06, 3, 2, kSeed + 20);
            double t = 0.5 + 0.12 * (brushed - 0.5) + 0.16 * (noise(x, y, 30, 3, kSeed + 21) - 0.5);
            if (top == 0 || left == 0 || (chamferEdge && (top < cut + 1 || left < cut + 1)))
                t = 0.9;
            else if (bottom == 0 || right == 0 || chamferEdge)
                t = 0.2;
            else if (top == 1 || left == 1)
                t = 0.76;
            else if (bottom == 1 || right == 1)
                t = 0.34;
            t *= light(x, y) * 1.05;
            // Rust creeps in from the lower edge.
            const double rust = noise(x, y, 18, 3, kSeed + 22) + 0.25 * smoothstep(8, 0, bottom);
            const int index = rust > 0.78 + (bayer(x, y) - 0.5) * 0.1 ? m.rust.dither(0.35 * light(x, y) + 0.15, x, y)
                                                                      : m.steel.dither(t, x, y);
            canvas.set(x, y, index);
        }
    // The lips: a shadowed top and left, a lit bottom and right edge of each window.
    for (const SkinArea& w : windows) {
        for (int x = w.x0 - 1; x <= w.x1 + 1; ++x) {
            canvas.set(x, w.y0 - 1, m.steel.at(0.1));
            canvas.set(x, w.y1 + 1, m.steel.at(0.7 * light(x, w.y1)));
        }
        for (int y = w.y0 - 1; y <= w.y1 + 1; ++y) {
            canvas.set(w.x0 - 1, y, m.steel.at(0.12));
            canvas.set(w.x1 + 1, y, m.steel.at(0.66 * light(w.x1, y)));
        }
    }
}

// Fine scratches: short bright strokes on bare steel, where something scraped the plate.
void scratches(Canvas& canvas, const Materials& m, const SkinArea& area, int count, uint32_t seed)
{
    for (int i = 0; i < count; ++i) {
        const double x0 = area.x0 + unit(i, 1, seed) * (area.x1 - area.x0);
        const double y0 = area.y0 + unit(i, 2, seed) * (area.y1 - area.y0);
        const double angle = (unit(i, 3, seed) - 0.5) * 1.2;
        const int length = 6 + int(unit(i, 4, seed) * 26);
        for (int d = 0; d < length; ++d) {
            const int x = int(x0 + d * std::cos(angle)), y = int(y0 + d * std::sin(angle));
            const int index = canvas.get(x, y);
            if (area.contains(x, y) && index >= m.steel.first && index < m.steel.first + m.steel.count)
                canvas.set(x, y, std::min(index + 9, m.steel.first + m.steel.count - 1));
        }
    }
}

// Scrapes where fingers slide off the buttons and tools caught the bezel corners: short,
// mostly level strokes in a band a few pixels outside each part.
void handScratches(Canvas& canvas, const Materials& m)
{
    const SkinArea wall{0, 0, kSkinWidth - 1, kSkinHeight - 1};
    for (int i = 1; i <= kSkinButtons; ++i) {
        const SkinArea box = kGeometry.button[i].box();
        const uint32_t seed = kSeed + 40 + uint32_t(i);
        for (int k = 0; k < 6; ++k) {
            const bool below = unit(k, 1, seed) < 0.6;
            const int x0 = below ? box.x0 + int(unit(k, 2, seed) * (box.x1 - box.x0)) : box.x1 + 4 + int(unit(k, 2, seed) * 7);
            const int y0 = below ? box.y1 + 5 + int(unit(k, 3, seed) * 6) : box.y0 + int(unit(k, 3, seed) * (box.y1 - box.y0));
            const double angle = (unit(k, 4, seed) - 0.5) * (below ? 0.5 : 2.2);
            const int length = 5 + int(unit(k, 5, seed) * 12);
            for (int d = 0; d < length; ++d) {
                const int x = int(x0 + d * std::cos(angle)), y = int(y0 + d * std::sin(angle));
                const int index = canvas.get(x, y);
                if (wall.contains(x, y) && distanceToParts(x, y) > 2 && index >= m.steel.first &&
                    index < m.steel.first + m.steel.count)
                    canvas.set(x, y, std::min(index + 12, m.steel.first + m.steel.count - 1));
            }
        }
    }
}

// Every fastener of the bezels: big rivets on the page bezel's wide sides and bottom, ending
// before the scroll track; countersunk screws in the thin top of the page bezel and all round
// the panel bezel.
std::vector<Fastener> bezelFasteners()
{
    std::vector<Fastener> fasteners;
    const auto row = [&](int x0, int x1, int y, int spacing, int reach) {
        const int count = std::max(1, (x1 - x0) / spacing);
        for (int i = 0; i <= count; ++i)
            fasteners.push_back({x0 + (x1 - x0) * i / count, y, reach});
    };
    row(22, 759, 577, 48, kBezelRivetReach);
    const int count = (584 - 186) / 40;
    for (int i = 1; i < count; ++i)
        fasteners.push_back({13, 186 + (584 - 186) * i / count, kBezelRivetReach});
    row(24, 759, 189, 48, kCountersunkReach);
    row(146, 649, 36, 42, kCountersunkReach);
    row(146, 649, 150, 42, kCountersunkReach);
    return fasteners;
}

void fasten(Canvas& canvas, const Materials& m, const Fastener& f)
{
    if (f.reach == kRivetReach)
        rivet(canvas, m, f.x, f.y);
    else if (f.reach == kBezelRivetReach)
        bezelRivet(canvas, m, f.x, f.y);
    else
        countersunkScrew(canvas, m, f.x, f.y);
}

void paintBezels(Canvas& canvas, const Materials& m)
{
    bezel(canvas, m, kPageBezel, kPageCut, {kGeometry.page, kTrackSlot});
    bezel(canvas, m, kPanelBezel, kPanelCut, {kGeometry.panel});
    scratches(canvas, m, kPageBezel, 90, kSeed + 23);
    scratches(canvas, m, kPanelBezel, 40, kSeed + 24);
    for (const Fastener& f : bezelFasteners())
        fasten(canvas, m, f);
    // The track slot: a deep groove, its upper walls in shadow and a glint along the lower.
    for (int y = kTrackSlot.y0; y <= kTrackSlot.y1; ++y)
        for (int x = kTrackSlot.x0; x <= kTrackSlot.x1; ++x) {
            double t = 0.03;
            if (x == kTrackSlot.x0 || y == kTrackSlot.y0)
                t = 0.0;
            else if (x == kTrackSlot.x1 || y == kTrackSlot.y1)
                t = 0.16;
            else if (x == (kTrackSlot.x0 + kTrackSlot.x1) / 2)
                t = 0.07;
            canvas.set(x, y, m.steel.at(t));
        }
}

// A blackened steel slab set into the wall: dark recess round it, a worn bevel whose top
// edge has chips knocked out of it, rust in the lower corners.
void button(Canvas& canvas, const Materials& m, const SkinButton& b)
{
    const SkinArea box = b.box();
    for (int x = box.x0 - 1; x <= box.x1 + 1; ++x) {
        canvas.set(x, box.y0 - 1, m.steel.at(0.0));
        canvas.set(x, box.y1 + 1, m.steel.at(0.0));
        canvas.set(x + 1, box.y1 + 2, m.steel.at(0.05));
    }
    for (int y = box.y0 - 1; y <= box.y1 + 1; ++y) {
        canvas.set(box.x0 - 1, y, m.steel.at(0.0));
        canvas.set(box.x1 + 1, y, m.steel.at(0.0));
        canvas.set(box.x1 + 2, y + 1, m.steel.at(0.05));
    }
    const uint32_t seed = kSeed + uint32_t(b.x * 7 + b.y);
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) {
            const int top = y - box.y0, left = x - box.x0, bottom = box.y1 - y, right = box.x1 - x;
            double t = 0.13 + 0.03 * (noise(x * 0.1, y, 3, 2, seed) - 0.5) - 0.02 * top / b.h;
            if (top == 0 || left == 0)
                t = unit(x, y, seed + 1) < 0.16 ? 0.18 : unit(x, y, seed + 2) < 0.12 ? 0.92 : 0.62;
            else if (top == 1 || left == 1)
                t = unit(x, y, seed + 3) < 0.08 ? 0.8 : 0.36;
            else if (bottom == 0 || right == 0)
                t = 0.04;
            else if (bottom == 1 || right == 1)
                t = 0.09;
            int index = m.steel.dither(t, x, y);
            const double corner = std::min(std::hypot(left, bottom), std::hypot(right, bottom));
            if (top > 1 && left > 1 && right > 1 && corner < 7 &&
                noise(x, y, 3, 2, seed + 4) + (7 - corner) * 0.07 > 0.78)
                index = m.rust.dither(0.18 + 0.25 * unit(x, y, seed + 5), x, y);
            canvas.set(x, y, index);
        }
}

// The name, sprayed through a stencil: bridges left bare, paint worn off in patches, a
// little overspray around the letters.
void logo(Canvas& canvas, const Materials& m)
{
    const int left = (kSkinWidth - kLogoWidth) / 2;
    const int top = (kPanelBezel.y1 + 2 + kPageBezel.y0 - 2 - kLogoHeight + 1) / 2;
    for (int y = -2; y < kLogoHeight + 2; ++y)
        for (int x = -2; x < kLogoWidth + 2; ++x) {
            const int px = left + x, py = top + y;
            if (logoPixel(x, y) == LogoPixel::kInk) {
                const double wear = noise(px, py, 9, 3, kSeed + 30);
                if (wear > 0.74)
                    continue;
                const double t = (0.92 - 0.45 * y / kLogoHeight) * light(px, py) + 0.08 * (noise(px, py, 4, 2, kSeed + 31) - 0.5);
                canvas.set(px, py, wear > 0.66 ? m.rust.dither(0.4, px, py) : m.paint.dither(t, px, py));
            } else if (logoPixel(x, y) == LogoPixel::kNone) {
                int near = 0;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        near += logoPixel(x + dx, y + dy) == LogoPixel::kInk;
                if (near > 0 && unit(px, py, kSeed + 32) < near * 0.018)
                    canvas.set(px, py, m.paint.at(0.3));
            }
        }
}

}  // namespace

std::vector<Fastener> grungeFasteners()
{
    std::vector<Fastener> fasteners = wallRivets(wallPlates());
    const std::vector<Fastener> bezels = bezelFasteners();
    fasteners.insert(fasteners.end(), bezels.begin(), bezels.end());
    return fasteners;
}

issue::PaletteImage paintGrunge()
{
    Palette palette({0, 0, 0});
    const Materials m = makePalette(palette);
    Canvas canvas;
    const std::vector<Plate> plates = wallPlates();
    const std::vector<Fastener> rivets = wallRivets(plates);
    paintWall(canvas, m, plates, rustRuns(rivets));
    scratches(canvas, m, {0, 0, kSkinWidth - 1, kSkinHeight - 1}, 50, kSeed + 25);
    handScratches(canvas, m);
    for (const Fastener& f : rivets)
        fasten(canvas, m, f);
    paintBezels(canvas, m);
    for (int i = 1; i <= kSkinButtons; ++i)
        button(canvas, m, kGeometry.button[i]);
    logo(canvas, m);
    for (const SkinArea& area : {kGeometry.page, kGeometry.panel})
        for (int y = area.y0; y <= area.y1; ++y)
            for (int x = area.x0; x <= area.x1; ++x)
                canvas.set(x, y, 0);
    return canvas.image(palette);
}

}  // namespace quarnex::skinpaint

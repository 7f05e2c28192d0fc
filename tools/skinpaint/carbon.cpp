// "Carbon": a 2 x 2 twill of carbon-fibre tows under a cool light, a broad diagonal sheen
// across the weave, slim brushed-steel frames with rounded corners held by screws on corner
// pads, a blue glow round the windows, and the name in chrome.
#include "tools/skinpaint/canvas.h"
#include "tools/skinpaint/logo.h"
#include "tools/skinpaint/paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quarnex::skinpaint {
namespace {

// Each texture adds its own offset to this seed, so the weave, the streaks and the sweep do not
// repeat one another's pattern.
constexpr uint32_t kSeed = 0xCA4Bu;

struct Materials {
    Ramp weave, steel, blue;
};

Materials makePalette(Palette& palette)
{
    Materials m;
    m.weave = palette.addRamp(64, {{0.0, {5, 6, 9}},
                                   {0.3, {26, 29, 37}},
                                   {0.6, {62, 68, 84}},
                                   {0.85, {112, 122, 144}},
                                   {1.0, {168, 178, 200}}});
    m.steel = palette.addRamp(64, {{0.0, {12, 14, 18}},
                                   {0.3, {52, 56, 64}},
                                   {0.6, {122, 128, 140}},
                                   {0.85, {188, 196, 210}},
                                   {1.0, {242, 246, 252}}});
    m.blue = palette.addRamp(48, {{0.0, {2, 8, 22}},
                                  {0.35, {10, 42, 104}},
                                  {0.7, {40, 124, 226}},
                                  {0.9, {130, 200, 255}},
                                  {1.0, {224, 244, 255}}});
    palette.set(kLabelInk, {246, 250, 255});
    palette.set(kLabelInk + 1, {214, 232, 252});
    palette.set(kLabelInk + 2, {192, 216, 244});
    palette.set(kLabelInk + 3, {170, 198, 232});
    palette.set(kLabelOutline, {2, 6, 18});
    palette.set(kFastenerGlint, {250, 252, 255});
    return m;
}

const SkinGeometry& kGeometry = skinGeometry(2);

constexpr SkinArea kPageFrame = {15, 187, 776, 577};
constexpr SkinArea kTrackFrame = {780, 179, 797, 591};
constexpr SkinArea kTrackGroove = {782, 193, 793, 578};
constexpr SkinArea kPanelFrame = {138, 30, 658, 154};
constexpr int kFrameRadius = 5;
constexpr int kScrewReach = 7;      // a screw on its round pad
constexpr int kSunkScrewReach = 4;  // a screw's head alone

// The weave: 6-pixel tows, each crossing over two and under two, the pattern stepping one tow
// per row so the crossings run in diagonals.
void paintWeave(Canvas& canvas, const Materials& m)
{
    constexpr int kTow = 6;
    for (int y = 0; y < kSkinHeight; ++y)
        for (int x = 0; x < kSkinWidth; ++x) {
            const int i = x / kTow, j = y / kTow;
            const bool across = ((i + j) % 4) < 2;
            const double u = (x % kTow + 0.5) / kTow, v = (y % kTow + 0.5) / kTow;
            // Round cross-section of the tow on top, fibres along its length.
            const double across_ = across ? v : u;
            const double along = across ? u : v;
            const double round = std::pow(std::sin(std::numbers::pi * across_), 0.7);
            const double fibres = across ? noise(x * 0.35, y * 2.2, 2, 2, kSeed + 1) : noise(x * 2.2, y * 0.35, 2, 2, kSeed + 1);
            // Where the tow dives under its neighbour it darkens.
            const bool diveStart = across ? ((i + 1 + j) % 4) >= 2 : ((i + j + 1) % 4) >= 2;
            const bool diveEnd = across ? ((i - 1 + j + 4) % 4) >= 2 : ((i + j - 1 + 4) % 4) >= 2;
            double ends = 1.0;
            if (diveStart)
                ends *= 0.72 + 0.28 * std::sqrt(std::max(0.0, 1.0 - along));
            if (diveEnd)
                ends *= 0.72 + 0.28 * std::sqrt(std::max(0.0, along));
            // A broad diagonal sheen; tows lying across catch more of it than those standing.
            const double band = (x - 0.6 * y - 250) / 130.0;
            const double sheen = std::exp(-band * band);
            const double lightFall = 1.0 - 0.35 * y / kSkinHeight;
            // The weave reads by direction: tows lying across catch the light, standing tows
            // stay dim; the gap between tows is only a slight darkening.
            double t = (0.16 + 0.2 * round + 0.06 * (fibres - 0.5)) * ends * lightFall * (across ? 1.25 : 0.8);
            t += sheen * (across ? 0.42 : 0.12) * round * ends;
            if ((across ? y % kTow : x % kTow) == 0)
                t *= 0.8;
            canvas.set(x, y, m.weave.dither(t, x, y));
        }
}

// A blue glow on the weave round an outline, falling off over a few pixels.
void glow(Canvas& canvas, const Materials& m, const SkinArea& r, int radius, int reach)
{
    for (int y = r.y0 - reach; y <= r.y1 + reach; ++y)
        for (int x = r.x0 - reach; x <= r.x1 + reach; ++x) {
            if (inRounded(x, y, r, radius))
                continue;
            const int cx = std::clamp(x, r.x0 + radius, r.x1 - radius), cy = std::clamp(y, r.y0 + radius, r.y1 - radius);
            const double d = std::hypot(x - cx, y - cy) - radius;
            if (d > reach)
                continue;
            // Three solid levels, brightest at the outline, so the light falls off evenly.
            const double level = std::ceil(3.0 * (1.0 - d / (reach + 1))) / 3.0;
            canvas.set(x, y, m.blue.at(0.08 + 0.42 * level));
        }
}

// A brushed-steel rail: streaks along its run, a lit outer edge, a dark outline, and a blue
// light line along each window edge.
void frame(Canvas& canvas, const Materials& m, const SkinArea& outer, std::initializer_list<SkinArea> windows)
{
    const SkinArea ring{outer.x0 - 1, outer.y0 - 1, outer.x1 + 1, outer.y1 + 1};
    for (int y = ring.y0; y <= ring.y1; ++y)
        for (int x = ring.x0; x <= ring.x1; ++x) {
            // The outline's radius is one larger than the frame's, so the two curves share their
            // centres and the line keeps its thickness round the corners.
            if (!inRounded(x, y, ring, kFrameRadius + 1))
                continue;
            if (!inRounded(x, y, outer, kFrameRadius)) {
                canvas.set(x, y, m.steel.at(0.0));
                continue;
            }
            bool inWindow = false;
            double toWindow = 99;
            bool horizontal = true;
            for (const SkinArea& w : windows) {
                inWindow = inWindow || w.contains(x, y);
                const double dx = x < w.x0 ? w.x0 - x : x > w.x1 ? x - w.x1 : 0;
                const double dy = y < w.y0 ? w.y0 - y : y > w.y1 ? y - w.y1 : 0;
                // The nearest window decides which way the rail runs: above or below it the
                // brushing is horizontal, beside it vertical. Equal distances at the corners count
                // as horizontal.
                if (std::max(dx, dy) < toWindow) {
                    toWindow = std::max(dx, dy);
                    horizontal = dy >= dx;
                }
            }
            // Window pixels are skipped here; paintCarbon fills the page, the panel and the track
            // groove later.
            if (inWindow)
                continue;
            const double streak = horizontal ? noise(x * 0.05, y * 1.7, 2, 3, kSeed + 10) : noise(x * 1.7, y * 0.05, 2, 3, kSeed + 10);
            // One coordinate is fixed at 0, so this slow change of brightness runs along the rail
            // and is uniform across its width.
            const double sweep = horizontal ? noise(x, 0, 90, 2, kSeed + 11) : noise(0, y, 90, 2, kSeed + 11);
            double t = 0.34 + 0.36 * sweep + 0.3 * (streak - 0.5);
            // A pixel whose upper-left neighbour lies outside the frame is on a lit edge. This
            // test comes first, so it wins where a corner pixel meets both conditions.
            const bool topOrLeft = !inRounded(x - 1, y - 1, outer, kFrameRadius);
            const bool bottomOrRight = !inRounded(x + 1, y + 1, outer, kFrameRadius);
            if (topOrLeft)
                t = 0.88;
            else if (bottomOrRight)
                t = 0.2;
            t *= 1.08 - 0.25 * y / kSkinHeight;
            int index = m.steel.dither(t, x, y);
            // Distances are whole pixels, so comparing with == is exact. The two lines along the
            // window replace the edge shading chosen above.
            if (toWindow == 1)
                index = m.blue.at(0.82);
            else if (toWindow == 2)
                index = m.steel.at(0.12);
            canvas.set(x, y, index);
        }
}

// A screw, on a round pad or sunk in a tray floor: dark rim, domed head lit from the top
// left, a cross slot.
void screw(Canvas& canvas, const Materials& m, int cx, int cy, bool turned, bool pad)
{
    for (int y = -6; y <= 6 && pad; ++y)
        for (int x = -6; x <= 6; ++x) {
            const double d = std::hypot(x, y);
            if (d <= 6.3)
                canvas.set(cx + x, cy + y, d > 5.3 ? m.steel.at(0.02) : m.steel.dither(0.42 - 0.03 * (x + y), cx + x, cy + y));
        }
    const int rim = m.steel.at(0.05), slot = m.steel.at(0.04);
    const int lit = m.steel.at(0.95), body = m.steel.at(0.66), dark = m.steel.at(0.3);
    stamp(canvas, cx - 3, cy - 3,
          {"..ooo..", ".ogllo.", "owlllmo", "ollmmdo", "olmmddo", ".odddo.", "..ooo.."},
          {{'o', rim}, {'g', kFastenerGlint}, {'w', lit}, {'l', m.steel.at(0.8)}, {'m', body}, {'d', dark}});
    if (turned) {
        for (int k = -2; k <= 2; ++k) {
            canvas.set(cx + k, cy + k, slot);
            canvas.set(cx + k, cy - k, slot);
        }
    } else {
        for (int k = -2; k <= 2; ++k) {
            canvas.set(cx + k, cy, slot);
            canvas.set(cx, cy + k, slot);
        }
    }
}

// The button groups, each seated in a tray: the buttons' bounds and the screws between them.
struct Tray {
    int first, last;
};
constexpr Tray kTrays[] = {{1, 3}, {4, 6}, {7, 8}, {9, 10}};
constexpr int kTrayRim = 7, kTrayFloor = 2;

SkinArea trayBounds(const Tray& tray, int inflate)
{
    SkinArea a = kGeometry.button[tray.first].box();
    for (int i = tray.first; i <= tray.last; ++i) {
        const SkinArea b = kGeometry.button[i].box();
        a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    }
    return {a.x0 - inflate, a.y0 - inflate, a.x1 + inflate, a.y1 + inflate};
}

// The floor of a tray: dark weave-black steel, in shadow under its top and left rim.
void trayFloor(Canvas& canvas, const Materials& m, const SkinArea& floor)
{
    for (int y = floor.y0; y <= floor.y1; ++y)
        for (int x = floor.x0; x <= floor.x1; ++x) {
            const int fromTop = y - floor.y0, fromLeft = x - floor.x0;
            const double t = std::min(fromTop, fromLeft) == 0 ? 0.02 : 0.06 + 0.02 * (noise(x * 0.05, y * 1.9, 2, 2, kSeed + 30) - 0.5);
            canvas.set(x, y, m.steel.dither(t, x, y));
        }
}

// Dark gunmetal in a dark slot, brushed along its length, with a soft highlight across its top.
void button(Canvas& canvas, const Materials& m, const SkinButton& b)
{
    const SkinArea box = b.box();
    const int radius = b.h > 10 ? 3 : 2;
    // The dark slot lies one pixel outside the box. These rows run one pixel past each side and so
    // cover the slot's corners, which the column loop leaves out.
    for (int x = box.x0 - 1; x <= box.x1 + 1; ++x) {
        canvas.set(x, box.y0 - 1, m.steel.at(0.0));
        canvas.set(x, box.y1 + 1, m.steel.at(0.0));
    }
    for (int y = box.y0; y <= box.y1; ++y) {
        canvas.set(box.x0 - 1, y, m.steel.at(0.0));
        canvas.set(box.x1 + 1, y, m.steel.at(0.0));
    }
    // A seed taken from the position gives buttons in different places their own brushing.
    const uint32_t seed = kSeed + uint32_t(b.x * 5 + b.y);
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) {
            // Pixels cut off by the rounding take the slot colour, which covers the weave and glow
            // that were painted there.
            if (!inRounded(x, y, box, radius)) {
                canvas.set(x, y, m.steel.at(0.0));
                continue;
            }
            const int top = y - box.y0;
            const double streak = noise(x * 0.05, y * 1.9, 2, 3, seed);
            // The highlight peaks on the third row with 0.26 and is down to about 0.02 two rows
            // away. Buttons of 10 rows or fewer have none.
            const double band = b.h > 10 ? std::exp(-std::pow((top - 2.0) / 1.3, 2)) : 0.0;
            double t = 0.08 + 0.06 * (streak - 0.5) + 0.26 * band;
            if (!inRounded(x - 1, y - 1, box, radius))
                t = 0.72;
            else if (!inRounded(x + 1, y + 1, box, radius))
                t = 0.08;
            canvas.set(x, y, m.steel.dither(t, x, y));
        }
}

// The name in chrome: a dark outline, sky above a bright horizon, ground below it brightening
// to the lower edge, and a blue glow round the letters.
void logo(Canvas& canvas, const Materials& m)
{
    const int left = (kSkinWidth - kLogoWidth) / 2;
    // Centres the name in the rows free between the two outlines, 156..185. A height of 20 would
    // give top = 161, with five rows left above and below.
    const int top = (kPanelFrame.y1 + 2 + kPageFrame.y0 - 2 - kLogoHeight + 1) / 2;
    // The loops and the neighbour search ask for pixels up to 7 outside the logo, so logoPixel has
    // to accept such coordinates and answer kNone for them.
    const auto ink = [](int x, int y) { return logoPixel(x, y) != LogoPixel::kNone; };
    for (int y = -4; y < kLogoHeight + 4; ++y)
        for (int x = -4; x < kLogoWidth + 4; ++x) {
            const int px = left + x, py = top + y;
            if (ink(x, y)) {
                const double v = double(y) / (kLogoHeight - 1);
                int index;
                // The upper half fades from blue 0.95 to 0.70, the horizon is a band of full
                // steel, and the ground climbs from 0.25 to about 0.54 at the last row.
                if (v < 0.5)
                    index = m.blue.dither(0.95 - 0.5 * v, px, py);
                else if (v < 0.58)
                    index = m.steel.at(1.0);
                else
                    index = m.steel.dither(0.25 + 0.7 * (v - 0.58), px, py);
                if (!ink(x - 1, y - 1) && v < 0.5)
                    index = m.steel.at(1.0);
                canvas.set(px, py, index);
                continue;
            }
            // 9 means no letter pixel in the 7 x 7 neighbourhood. Below 1.5 takes in the diagonal
            // neighbours at 1.41 and makes the solid outline; further out the glow thins from
            // about 62 percent at distance 2 to 23 percent at 3.
            double nearest = 9;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (ink(x + dx, y + dy))
                        nearest = std::min(nearest, std::hypot(dx, dy));
            if (nearest < 1.5)
                canvas.set(px, py, m.blue.at(0.02));
            else if (nearest <= 3.2 && bayer(px, py) < (3.6 - nearest) / 2.6)
                canvas.set(px, py, m.blue.at(0.3));
        }
}

// The module trays hold a screw in the gap between their two buttons.
std::vector<Fastener> trayScrews()
{
    std::vector<Fastener> screws;
    for (const Tray& tray : kTrays)
        if (tray.last == tray.first + 1 && kGeometry.button[tray.first].h < 10) {
            const SkinArea left = kGeometry.button[tray.first].box(), right = kGeometry.button[tray.last].box();
            screws.push_back({(left.x1 + right.x0 + 1) / 2, (left.y0 + left.y1 + 1) / 2, kSunkScrewReach});
        }
    return screws;
}

}  // namespace

std::vector<Fastener> carbonFasteners()
{
    // The page frame's right corners meet the track's rail, which carries its own screws.
    const int trackX = (kTrackFrame.x0 + kTrackFrame.x1 + 1) / 2;
    std::vector<Fastener> fasteners = {
        {kPageFrame.x0, kPageFrame.y0, kScrewReach},   {kPageFrame.x0, kPageFrame.y1, kScrewReach},
        {kPanelFrame.x0, kPanelFrame.y0, kScrewReach}, {kPanelFrame.x0, kPanelFrame.y1, kScrewReach},
        {kPanelFrame.x1, kPanelFrame.y0, kScrewReach}, {kPanelFrame.x1, kPanelFrame.y1, kScrewReach},
        {trackX, kTrackFrame.y0 + 6, kScrewReach},     {trackX, kTrackFrame.y1 - 6, kScrewReach},
    };
    const std::vector<Fastener> trays = trayScrews();
    fasteners.insert(fasteners.end(), trays.begin(), trays.end());
    return fasteners;
}

issue::PaletteImage paintCarbon()
{
    const SkinColour fill = kGeometry.fill;
    Palette palette({double(fill.red), double(fill.green), double(fill.blue)});
    const Materials m = makePalette(palette);
    Canvas canvas;
    paintWeave(canvas, m);
    glow(canvas, m, kPageFrame, kFrameRadius, 4);
    glow(canvas, m, kPanelFrame, kFrameRadius, 4);
    glow(canvas, m, kTrackFrame, kFrameRadius, 3);
    frame(canvas, m, kPageFrame, {kGeometry.page});
    frame(canvas, m, kPanelFrame, {kGeometry.panel});
    frame(canvas, m, kTrackFrame, {kTrackGroove});
    for (int y = kTrackGroove.y0; y <= kTrackGroove.y1; ++y)
        for (int x = kTrackGroove.x0; x <= kTrackGroove.x1; ++x)
            canvas.set(x, y, x == (kTrackGroove.x0 + kTrackGroove.x1 + 1) / 2 ? m.blue.at(0.2) : m.weave.at(0.02));
    // Each group of buttons sits in a railed tray with blue light round it.
    for (const Tray& tray : kTrays) {
        const SkinArea outer = trayBounds(tray, kTrayRim), floor = trayBounds(tray, kTrayFloor);
        glow(canvas, m, outer, kFrameRadius, 3);
        frame(canvas, m, outer, {floor});
        trayFloor(canvas, m, floor);
    }
    // Screw slots turned every which way, as fitted by hand.
    int n = 0;
    for (const Fastener& f : carbonFasteners())
        screw(canvas, m, f.x, f.y, n++ % 3 == 1, f.reach == kScrewReach);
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

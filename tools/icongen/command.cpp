// quarnex-gen icons: draws the program's icon from the issue's big font, the way the intro
// draws its letters: a "Q" in the rainbow rows with its highlight and shadow over the moving
// bands, on a tile with rounded corners. Writes one RGBA PNG per size.
#include "gfx/gfx.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/png.h"
#include "tools/gen/commands.h"
#include "tools/issue/png_io.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace quarnex::gen {
namespace {

using namespace quarnex;

// Where the letter is drawn in the intro frame, and the moment of the bands behind it.
constexpr int kGlyphTop = 440;
constexpr double kPhase = 20.0;

bool writeRgbaPng(const std::string& path, int size, std::vector<uint8_t> rgba, std::string& error)
{
    std::vector<uint8_t> bytes;
    return encodeColourPng({size, size, PngChannels::Rgba, std::move(rgba)}, bytes, error) &&
           writeFile(path, bytes, error);
}

// Opacity of the tile at pixel (x, y): a square with corners rounded by a fifth of its side,
// edges smoothed over one pixel.
uint8_t tileAlpha(int x, int y, int size)
{
    const double radius = size / 5.0;
    const double cx = std::clamp(x + 0.5, radius, size - radius);
    const double cy = std::clamp(y + 0.5, radius, size - radius);
    const double outside = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius;
    return uint8_t(std::lround(255 * std::clamp(0.5 - outside, 0.0, 1.0)));
}

int run(const Invocation& invocation)
{
    const std::vector<std::string>& args = invocation.operands();
    int size = 0;
    const char* end = args[1].data() + args[1].size();
    if (std::from_chars(args[1].data(), end, size).ptr != end || size < 16 || size > 1024)
        return invocation.usageError("SIZE is a whole number from 16 to 1024, not '" + args[1] + "'");
    std::vector<uint8_t> bytes;
    issue::PaletteImage font;
    std::string error;
    if (!readFile(args[0], size_t(64) << 20, bytes, error))
        return invocation.fail(error);
    if (!issue::decodePalettePng(bytes, font, error))
        return invocation.fail(args[0] + ": " + error);
    auto frame = std::make_unique<FrameBuffer>();
    Random random;
    IntroScreen intro(*frame, random);
    if (!intro.loadBigFont({font.width, font.height, font.pixels.data(), font.palette.data()}))
        return invocation.fail(args[0] + " is not a 1888 x 32 big font");
    intro.clearIntroBackground();
    intro.drawSineBands(kPhase);
    intro.updateWaveTables(kPhase);
    const FrameBuffer background = *frame;
    intro.drawCentredLine("Q", kGlyphTop);

    // The tile is centred on the letter with its highlight and shadow, which fill about four
    // fifths of it. Each frame pixel becomes a square block of whole pixels: 1 at 48, 3 at
    // 128, 6 at 256.
    int x0 = kFrameWidth, x1 = 0, y0 = kFrameHeight, y1 = 0;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            if (frame->at(x, y) != background.at(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    const int scale = std::max(1, size * 4 / (5 * (y1 - y0 + 1)));
    const int source = (size + scale - 1) / scale;
    const int left = (x0 + x1 + 1 - source) / 2, top = (y0 + y1 + 1 - source) / 2;
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint32_t pixel = frame->at(left + x / scale, top + y / scale);
            uint8_t* out = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            out[0] = uint8_t(pixel >> 16);
            out[1] = uint8_t(pixel >> 8);
            out[2] = uint8_t(pixel);
            out[3] = tileAlpha(x, y, size);
        }
    if (!writeRgbaPng(args[2], size, std::move(rgba), error))
        return invocation.fail(error);
    return kSuccess;
}

}  // namespace

const CommandSpec kIconsCommand = {
    "icons",
    "BIGFONT.png SIZE OUT.png",
    3,
    3,
    "draw the program's icon at one size",
    "Draws the program's icon, SIZE pixels square (16 to 1024), from the issue's big font.",
    {},
    run,
};

}  // namespace quarnex::gen

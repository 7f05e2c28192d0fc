// icongen: draws the program's icon from the issue's big font, the way the intro draws its
// letters: a "Q" in the rainbow rows with its highlight and shadow over the moving bands,
// on a tile with rounded corners. Writes one RGBA PNG per size.
//   icongen BIGFONT.png SIZE OUT.png
#include "gfx/gfx.h"
#include "platform/platform.h"
#include "tools/issue/png_io.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quarnex;

// Where the letter is drawn in the intro frame, and the moment of the bands behind it.
constexpr int kGlyphTop = 440;
constexpr double kPhase = 20.0;

bool writeRgbaPng(const char* path, int size, const std::vector<uint8_t>& rgba)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < size; ++y)
            png_write_row(png, &rgba[size_t(y) * size_t(size) * 4]);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && ok;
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: icongen BIGFONT.png SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "icongen: SIZE must be 16..1024\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    issue::PaletteImage font;
    std::string error;
    if (!issue::decodePalettePng(bytes, font, error)) {
        std::fprintf(stderr, "icongen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    auto frame = std::make_unique<FrameBuffer>();
    Random random;
    IntroScreen intro(*frame, random);
    if (!intro.loadBigFont({font.width, font.height, font.pixels.data(), font.palette.data()})) {
        std::fprintf(stderr, "icongen: %s is not a 1888 x 32 big font\n", argv[1]);
        return 1;
    }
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
    if (!writeRgbaPng(argv[3], size, rgba)) {
        std::fprintf(stderr, "icongen: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

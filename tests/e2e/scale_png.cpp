// Scales a frame PNG onto a screen by the magazine's own rule, for comparing a screenshot of
// the real window with the headless frame:
//   scale_png FRAME.png WIDTH HEIGHT MODE OUT.png [X Y W H]
// MODE is sharp, integer, nearest or smooth. With a rectangle of the frame, prints where it
// lands on the screen as WxH+X+Y (ImageMagick's crop geometry).
#include "display/frame_layout.h"
#include "display/frame_output.h"
#include "platform/files.h"
#include "platform/png.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool readPng(const char* path, std::vector<uint32_t>& pixels, int& width, int& height)
{
    std::vector<uint8_t> bytes;
    std::string error;
    quarnex::ColourImage image;
    if (!quarnex::readFile(path, size_t(64) << 20, bytes, error) ||
        !quarnex::decodeColourPng(bytes, quarnex::PngChannels::Rgb, image, error))
        return false;
    width = image.width;
    height = image.height;
    pixels = quarnex::pixelsFromRgb(image);
    return true;
}

bool parseMode(const std::string& name, quarnex::ScaleMode& mode)
{
    using quarnex::ScaleMode;
    const std::pair<const char*, ScaleMode> modes[] = {
        {"sharp", ScaleMode::kSharp}, {"integer", ScaleMode::kInteger},
        {"nearest", ScaleMode::kNearest}, {"smooth", ScaleMode::kSmooth}};
    for (const auto& [text, value] : modes) {
        if (name == text) {
            mode = value;
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    quarnex::ScaleMode mode{};
    if ((argc != 6 && argc != 10) || !parseMode(argv[4], mode)) {
        std::fprintf(stderr, "usage: scale_png FRAME.png WIDTH HEIGHT sharp|integer|nearest|smooth OUT.png [X Y W H]\n");
        return 2;
    }
    std::vector<uint32_t> frame;
    int frameWidth = 0;
    int frameHeight = 0;
    if (!readPng(argv[1], frame, frameWidth, frameHeight)) {
        std::fprintf(stderr, "scale_png: cannot read %s\n", argv[1]);
        return 1;
    }
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const quarnex::FrameLayout layout = quarnex::layoutFrame(mode, width, height, frameWidth, frameHeight);
    const std::vector<uint32_t> screen = quarnex::scaleFrame(frame.data(), frameWidth, frameHeight, layout, width, height);
    if (!quarnex::writeFramePng(argv[5], screen.data(), width, height))
        return 1;
    if (argc == 10) {
        const auto along = [](int at, int origin, int extent, int frameSide) {
            return origin + int(std::lround(double(at) * extent / frameSide));
        };
        const int x0 = along(std::atoi(argv[6]), layout.x, layout.width, frameWidth);
        const int y0 = along(std::atoi(argv[7]), layout.y, layout.height, frameHeight);
        const int x1 = along(std::atoi(argv[6]) + std::atoi(argv[8]), layout.x, layout.width, frameWidth);
        const int y1 = along(std::atoi(argv[7]) + std::atoi(argv[9]), layout.y, layout.height, frameHeight);
        std::printf("%dx%d+%d+%d\n", x1 - x0, y1 - y0, x0, y0);
    }
    return 0;
}

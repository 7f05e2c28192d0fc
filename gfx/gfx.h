// Software graphics: the 800 x 600 frame, skin backgrounds and drawing primitives.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quarnex {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;
constexpr int kFramePixels = kFrameWidth * kFrameHeight;

inline uint32_t packColour(int red, int green, int blue)
{
    return static_cast<uint32_t>(red << 16 | green << 8 | blue);
}

// 800 x 600 pixels 0x00RRGGBB, row-major, (0, 0) top left.
struct FrameBuffer {
    std::array<uint32_t, kFramePixels> pixels{};

    uint32_t& at(int x, int y) { return pixels[y * kFrameWidth + x]; }
    uint32_t at(int x, int y) const { return pixels[y * kFrameWidth + x]; }
    const uint32_t* data() const { return pixels.data(); }
};

// An indexed skin picture unpacked at start-up: one palette index per pixel.
struct SkinImage {
    int width = kFrameWidth;
    int height = kFrameHeight;
    std::vector<uint32_t> indexImage;
    std::array<uint32_t, 256> palette{};
};

// Both skins' pictures (index 1 and 2; 0 unused) and their precomputed true-colour
// backgrounds, composed once when the reader starts.
struct Skins {
    std::array<SkinImage, 3> image;
    std::array<FrameBuffer, 3> background;
};

void clearFrame(FrameBuffer& frame);
// Converts columns sx..sx+dx, rows sy..sy+dy of both skin images through their palettes
// into both backgrounds at (tx, ty).
void composeSkinBackgrounds(Skins& skins, int sx, int sy, int dx, int dy, int tx, int ty);
// Skin 1 copies background 1; any other value copies background 2.
void copySkinBackground(FrameBuffer& frame, const Skins& skins, int skin);
// Blends (red, green, blue) with weight alpha/256 over columns x..x+dx, rows y..y+dy.
void blendBox(FrameBuffer& frame, int x, int y, int dx, int dy, int alpha, int red, int green, int blue);
// A three-row rule centred on row y from column x: styles 1..7 solid over n pixels,
// style 8 an animated rainbow over n + 1 pixels driven by readerPhase; others draw nothing.
void drawRule(FrameBuffer& frame, int y, int x, int n, int style, double readerPhase);
// 32 full-width rows of a blue ramp rising by step per row to row 15, then falling to 0.
void drawRampBand(FrameBuffer& frame, int step, int y);

}  // namespace quarnex

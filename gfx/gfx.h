// Software graphics: the 800 x 600 frame, skin backgrounds and drawing primitives.
#pragma once

#include "assets/bundle.h"

#include <array>
#include <cstdint>
#include <string_view>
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

// ---- bitmap font, text and skin images ----

constexpr int kGlyphSheetWidth = 2048;
constexpr int kGlyphSheetHeight = 28;
constexpr int kGlyphColourRows = 257;     // sheet values 0..255, plus a zero row for index 31
constexpr int kGlyphColourColumns = 31;   // colour indices 0..30; index 31 reads the next row
constexpr int kGlyphCellWidth = 9;
constexpr int kGlyphCellHeight = 12;

// The 9 x 12 text font. glyphSheet: 2048 x 28 palette indices, face 1 (bold) in rows 0..11,
// face 2 (light) in rows 14..25, code k (32..255) at columns (k - 32) * 9 + 1 .. + 9.
// colourTable: 257 x 31 packed colours, entry v * 31 + c is sheet value v in colour index c.
struct Font {
    std::vector<uint32_t> glyphSheet;
    std::vector<uint32_t> colourTable;
};

// Copies the glyph image into the sheet and computes the colour table from its palette:
// ten tints (as drawn, red, green, blue, yellow, cyan, magenta, orange, azure, pale green)
// in three brightnesses each, index 31 black.
void buildFont(Font& font, const ImageAsset& glyphSheetImage);

// The glyph drawers use the first byte of s and draw nothing for an empty string, a face
// other than 1 or 2, a colour outside 1..31 or a code below 32. Pixels outside the frame
// are never written.

// Opaque 9 x 12 cell with its top-left at (x, y).
void drawGlyph(FrameBuffer& frame, const Font& font, std::string_view s, int x, int y, int face, int colour);
// Transparent glyph (sheet value 0 is not written), limited to xmin..xmax, ymin..ymax.
void drawGlyphClipped(FrameBuffer& frame, const Font& font, std::string_view s, int x, int y,
                      int xmin, int xmax, int ymin, int ymax, int face, int colour);
// Opaque cell limited to the page band, rows 193..569; a space (or any code below 33)
// paints nothing, so the background under it stays visible.
void drawGlyphInPage(FrameBuffer& frame, const Font& font, std::string_view s, int x, int y, int face, int colour);
// drawGlyph / drawGlyphClipped for each byte of s, advancing 9 pixels per byte.
void drawText(FrameBuffer& frame, const Font& font, std::string_view s, int x, int y, int face, int colour);
void drawTextClipped(FrameBuffer& frame, const Font& font, std::string_view s, int x, int y,
                     int xmin, int xmax, int ymin, int ymax, int face, int colour);

// Fills both skins' palettes and index images (sized width * height) from the pictures.
void loadSkinImages(Skins& skins, const ImageAsset& skin1, const ImageAsset& skin2);

}  // namespace quarnex

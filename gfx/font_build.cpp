// The text font's start-up step: the glyph sheet copy and the colour table, so that drawing
// a glyph pixel is one sheet read and one table read.
#include "gfx/gfx.h"

#include <algorithm>
#include <cmath>

namespace quarnex {
namespace {

enum class Tint { AsDrawn, Red, Green, Blue, Yellow, Cyan, Magenta, Orange, Azure, PaleGreen };

constexpr Tint kTints[] = {Tint::AsDrawn, Tint::Red,     Tint::Green,  Tint::Blue,  Tint::Yellow,
                           Tint::Cyan,    Tint::Magenta, Tint::Orange, Tint::Azure, Tint::PaleGreen};

// r, g, b are the palette channels already divided by the brightness factor and floored.
uint32_t tinted(Tint tint, int r, int g, int b)
{
    switch (tint) {
    case Tint::AsDrawn: return packColour(r, g, b);
    case Tint::Red: return packColour(r, 0, 0);
    case Tint::Green: return packColour(0, g, 0);
    case Tint::Blue: return packColour(0, 0, b);
    case Tint::Yellow: return packColour(r, g, 0);
    case Tint::Cyan: return packColour(0, g, b);
    case Tint::Magenta: return packColour(r, 0, b);
    case Tint::Orange: return packColour(r, nearest(g * 0.7), nearest(b * 0.3));
    case Tint::Azure: return packColour(nearest(r * 0.3), nearest(g * 0.7), b);
    case Tint::PaleGreen: return packColour(nearest(r * 0.7), g, nearest(b * 0.7));
    }
    return 0;
}

}  // namespace

void buildFont(Font& font, const ImageAsset& glyphSheetImage)
{
    constexpr size_t kSheetSize = size_t(kGlyphSheetWidth) * kGlyphSheetHeight;
    font.glyphSheet.assign(kSheetSize, 0);
    font.colourTable.assign(size_t(kGlyphColourRows) * kGlyphColourColumns, 0);

    // Copy only what the image holds: a picture of the wrong size leaves the rest blank.
    if (glyphSheetImage.pixels && glyphSheetImage.width > 0 && glyphSheetImage.height > 0) {
        const size_t imageSize = size_t(glyphSheetImage.width) * size_t(glyphSheetImage.height);
        std::copy_n(glyphSheetImage.pixels, std::min(imageSize, kSheetSize), font.glyphSheet.begin());
    }
    if (!glyphSheetImage.palette)
        return;

    const uint8_t* palette = glyphSheetImage.palette;
    int index = 1;
    for (Tint tint : kTints) {
        for (double f = 1.0; f <= 2.0; f += 0.5, ++index) {
            for (int v = 0; v < 256; ++v) {
                const int r = static_cast<int>(std::floor(palette[3 * v] / f));
                const int g = static_cast<int>(std::floor(palette[3 * v + 1] / f));
                const int b = static_cast<int>(std::floor(palette[3 * v + 2] / f));
                font.colourTable[size_t(v) * kGlyphColourColumns + index] = tinted(tint, r, g, b);
            }
        }
    }
}

}  // namespace quarnex

#include "gfx/gfx.h"

namespace quarnex {

int bigGlyphOffset(char ch)
{
    int code = static_cast<unsigned char>(ch);
    if (code >= 'a' && code <= 'z')
        code -= 'a' - 'A';
    const int off = (code - 32) * kBigGlyphSize;
    return off >= 0 && off < kBigFontWidth ? off : -1;
}

int IntroScreen::loadBigFont(const ImageAsset& bigFontImage)
{
    bigFont_.fill(0);
    bigFontPalette_.fill(0);
    glyphRows_.fill(0);
    // The size is fixed by the font's layout; any other image would be read past its end.
    if (bigFontImage.width != kBigFontWidth || bigFontImage.height != kBigFontHeight || !bigFontImage.pixels
        || !bigFontImage.palette)
        return 0;
    for (int i = 0; i < kBigFontWidth * kBigFontHeight; ++i)
        bigFont_[i] = bigFontImage.pixels[i];
    const uint8_t* rgb = bigFontImage.palette;
    for (int i = 0; i < 256; ++i)
        bigFontPalette_[i] = packColour(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    // A pixel belongs to a glyph when its colour is not black, whatever its index.
    for (int row = 0; row < kBigFontHeight; ++row)
        for (int column = 0; column < kBigFontWidth; ++column)
            if (bigFontPalette_[bigFont_[row * kBigFontWidth + column]] != 0)
                glyphRows_[column] |= 1u << row;
    return 1;
}

}  // namespace quarnex

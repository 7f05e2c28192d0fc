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
    bigFont.fill(0);
    bigFontPalette.fill(0);
    // The size is fixed by the font's layout; any other image would be read past its end.
    if (bigFontImage.width != kBigFontWidth || bigFontImage.height != kBigFontHeight || !bigFontImage.pixels
        || !bigFontImage.palette)
        return 0;
    for (int i = 0; i < kBigFontWidth * kBigFontHeight; ++i)
        bigFont[i] = bigFontImage.pixels[i];
    const uint8_t* rgb = bigFontImage.palette;
    for (int i = 0; i < 256; ++i)
        bigFontPalette[i] = packColour(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return 1;
}

}  // namespace quarnex

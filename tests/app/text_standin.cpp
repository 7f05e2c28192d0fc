// Temporary stand-in for drawTextClipped: transparent 9 x 12 glyphs from a 2048 x 28 sheet,
// face 1 in rows 0..11 and face 2 in rows 14..25, colours from a 257 x 31 table.
#include "tests/app/text_standin.h"

namespace quarnex {

void drawTextClipped(FrameBuffer& frame, const Font& font, std::string_view s, int x, int y, int xmin, int xmax,
                     int ymin, int ymax, int face, int colour)
{
    constexpr int kSheetWidth = 2048;
    if ((face != 1 && face != 2) || colour < 1 || colour > 31)
        return;
    const int row0 = face == 1 ? 0 : 14;
    for (size_t i = 0; i < s.size(); ++i) {
        const int k = static_cast<unsigned char>(s[i]);
        const int s0 = (k - 32) * 9 + 1;
        const int gx = x + 9 * static_cast<int>(i);
        if (s0 <= 0 || s0 >= kSheetWidth)
            continue;
        for (int r = 0; r < 12; ++r) {
            for (int j = 0; j < 9; ++j) {
                const uint32_t v = font.glyphSheet[(row0 + r) * kSheetWidth + s0 + j];
                if (v != 0 && xmin <= gx + j && gx + j <= xmax && ymin <= y + r && y + r <= ymax)
                    frame.at(gx + j, y + r) = font.colourTable[v * 31 + colour];
            }
        }
    }
}

}  // namespace quarnex

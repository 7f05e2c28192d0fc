// fontgen: writes our glyph sheet and big font as palette PNGs.
//   fontgen GLYPHS.png BIGFONT.png
#include "tools/art/glyph_art.h"
#include "tools/art/write_png.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontgen GLYPHS.png BIGFONT.png\n");
        return 2;
    }
    const bool ok = quarnex::art::writePng(argv[1], quarnex::art::makeGlyphSheet()) &&
                    quarnex::art::writePng(argv[2], quarnex::art::makeBigFont());
    return ok ? 0 : 1;
}

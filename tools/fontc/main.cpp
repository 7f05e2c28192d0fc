// fontc: assembles the text font and the intro font from their pixel maps.
//   fontc GLYPHS.txt BIGFONT.txt GLYPHS.png BIGFONT.png
#include "tools/art/files.h"
#include "tools/art/font_source.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace quarnex::art;
    if (argc != 5) {
        std::fprintf(stderr, "usage: fontc GLYPHS.txt BIGFONT.txt GLYPHS.png BIGFONT.png\n");
        return 2;
    }
    const auto glyphs = readText(argv[1]);
    const auto big = readText(argv[2]);
    if (!glyphs || !big)
        return 1;
    quarnex::issue::Diagnostics diagnostics;
    const auto sheet = assembleGlyphSheet(*glyphs, argv[1], diagnostics);
    const auto font = assembleBigFont(*big, argv[2], diagnostics);
    if (!reportDiagnostics(diagnostics))
        return 1;
    return writePng(argv[3], sheet) && writePng(argv[4], font) ? 0 : 1;
}

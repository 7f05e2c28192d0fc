// skingen: paints the two reader skins as 800 x 600 palette PNGs.
//   skingen GRUNGE.png CARBON.png
#include "tools/art/skins.h"
#include "tools/art/write_png.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace quarnex::art;
    if (argc != 3) {
        std::fprintf(stderr, "usage: skingen GRUNGE.png CARBON.png\n");
        return 2;
    }
    return writePng(argv[1], makeSkin(1)) && writePng(argv[2], makeSkin(2)) ? 0 : 1;
}

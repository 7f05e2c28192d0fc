// skinpaint: paints a skin's base picture from scratch.
//   skinpaint 1|2 OUT.png
#include "tools/art/files.h"
#include "tools/skinpaint/paint.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    const std::string_view skin = argc == 3 ? argv[1] : "";
    if (skin != "1" && skin != "2") {
        std::fprintf(stderr, "usage: skinpaint 1|2 OUT.png\n");
        return 2;
    }
    using namespace quarnex;
    return art::writePng(argv[2], skin == "1" ? skinpaint::paintGrunge() : skinpaint::paintCarbon()) ? 0 : 1;
}

// skinc: assembles a reader skin from its painted base picture and its button labels.
//   skinc SKIN BASE.png LABELS.txt OUT.png
#include "tools/art/files.h"
#include "tools/art/skin_source.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    using namespace quarnex::art;
    const std::string_view skin = argc == 5 ? argv[1] : "";
    if (skin != "1" && skin != "2") {
        std::fprintf(stderr, "usage: skinc 1|2 BASE.png LABELS.txt OUT.png\n");
        return 2;
    }
    const auto base = readPng(argv[2]);
    const auto labels = readText(argv[3]);
    if (!base || !labels)
        return 1;
    quarnex::issue::Diagnostics diagnostics;
    const auto image = assembleSkin(skin == "1" ? 1 : 2, *base, argv[2], *labels, argv[3], diagnostics);
    if (!reportDiagnostics(diagnostics))
        return 1;
    return writePng(argv[4], image) ? 0 : 1;
}

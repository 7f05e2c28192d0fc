// icongen: draws the program's icon at every size from one design, for the desktops (one PNG
// per size) and for Windows (one ICO holding the same PNGs).
//   icongen BIGFONT.png LETTERS.txt OUT_DIR
// writes OUT_DIR/icon-SIZE.png for each size and OUT_DIR/quarnex.ico.
#include "tools/art/files.h"
#include "tools/icongen/icon.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (bytes.empty() || !out) {
        std::fprintf(stderr, "icongen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace quarnex;
    if (argc != 4) {
        std::fprintf(stderr, "usage: icongen BIGFONT.png LETTERS.txt OUT_DIR\n");
        return 2;
    }
    const std::optional<issue::PaletteImage> font = art::readPng(argv[1]);
    const std::optional<std::string> lettersText = art::readText(argv[2]);
    if (!font || !lettersText)
        return 1;
    issue::Diagnostics diagnostics;
    const std::map<int, icons::LetterMap> small = icons::readSmallLetters(*lettersText, argv[2], diagnostics);
    if (!art::reportDiagnostics(diagnostics))
        return 1;
    std::vector<std::pair<int, std::vector<uint8_t>>> pngs;
    for (int size : icons::kIconSizes) {
        const auto hand = small.find(size);
        const icons::LetterMap letter = hand != small.end() ? hand->second : icons::fontLetter(*font, size);
        if (letter.empty() || (size <= 32 && hand == small.end())) {
            std::fprintf(stderr, "icongen: no %d-pixel letter in %s\n", size, size <= 32 ? argv[2] : argv[1]);
            return 1;
        }
        pngs.push_back({size, icons::encodeRgbaPng(icons::drawIcon(size, letter))});
        if (!writeBytes(std::string(argv[3]) + "/icon-" + std::to_string(size) + ".png", pngs.back().second))
            return 1;
    }
    return writeBytes(std::string(argv[3]) + "/quarnex.ico", icons::encodeIco(pngs)) ? 0 : 1;
}

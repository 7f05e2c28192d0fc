// quarnex-gen icons: draws the program's icon at every size from one design, for the desktops
// (one PNG per size) and for Windows (one ICO holding the same PNGs).
//   quarnex-gen icons BIGFONT.png LETTERS.txt OUT_DIR
// writes OUT_DIR/icon-SIZE.png for each size and OUT_DIR/quarnex.ico.
#include "platform/files.h"
#include "tools/art/files.h"
#include "tools/gen/commands.h"
#include "tools/icongen/icon.h"

#include <string>
#include <vector>

namespace quarnex::gen {
namespace {

int run(const Invocation& invocation)
{
    const std::vector<std::string>& args = invocation.operands();
    issue::PaletteImage font;
    std::string lettersText, error;
    if (!art::readPng(args[0], font, error) || !readTextFile(args[1], kMaxSourceBytes, lettersText, error))
        return invocation.fail(error);
    issue::Diagnostics diagnostics;
    const std::map<int, icons::LetterMap> small = icons::readSmallLetters(lettersText, args[1], diagnostics);
    if (reportDiagnostics(diagnostics) != kSuccess)
        return kBadInput;
    std::vector<std::pair<int, std::vector<uint8_t>>> pngs;
    for (int size : icons::kIconSizes) {
        // The small sizes are pixelled by hand; the large ones drawn from the font.
        const auto hand = small.find(size);
        const icons::LetterMap letter = hand != small.end() ? hand->second : icons::fontLetter(font, size);
        if (letter.empty() || (size <= 32 && hand == small.end()))
            return invocation.fail("no " + std::to_string(size) + "-pixel letter in " + (size <= 32 ? args[1] : args[0]));
        pngs.push_back({size, icons::encodeRgbaPng(icons::drawIcon(size, letter))});
        if (!writeFile(args[2] + "/icon-" + std::to_string(size) + ".png", pngs.back().second, error))
            return invocation.fail(error);
    }
    if (!writeFile(args[2] + "/quarnex.ico", icons::encodeIco(pngs), error))
        return invocation.fail(error);
    return kSuccess;
}

}  // namespace

const CommandSpec kIconsCommand = {
    "icons",
    "BIGFONT.png LETTERS.txt OUT_DIR",
    3,
    3,
    "draw the program's icon at every size, and the Windows ICO",
    "Draws the program's icon at every size from one design: the small sizes from the\n"
    "hand-pixelled letters in LETTERS.txt, the large ones from the issue's big font. Writes\n"
    "OUT_DIR/icon-SIZE.png for each size and OUT_DIR/quarnex.ico holding the same pictures.",
    {},
    run,
};

}  // namespace quarnex::gen

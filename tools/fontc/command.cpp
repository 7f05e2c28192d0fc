// quarnex-gen fonts: assembles the text font and the intro font from their pixel maps.
#include "platform/files.h"
#include "tools/art/files.h"
#include "tools/art/font_source.h"
#include "tools/gen/commands.h"

namespace quarnex::gen {
namespace {

int run(const Invocation& invocation)
{
    const std::vector<std::string>& files = invocation.operands();
    std::string glyphs, big, error;
    // The files are read in order and the first failure stops the command, so error names one
    // problem only.
    if (!readTextFile(files[0], kMaxSourceBytes, glyphs, error) || !readTextFile(files[1], kMaxSourceBytes, big, error))
        return invocation.fail(error);
    issue::Diagnostics diagnostics;
    const auto sheet = art::assembleGlyphSheet(glyphs, files[0], diagnostics);
    const auto font = art::assembleBigFont(big, files[1], diagnostics);
    // Both sources are assembled before this check, so one run shows the problems of both, and no
    // PNG is written if either has an error.
    if (reportDiagnostics(diagnostics) != kSuccess)
        return kBadInput;
    // If the second write fails, the glyph sheet from the first remains.
    if (!art::writePng(files[2], sheet, error) || !art::writePng(files[3], font, error))
        return invocation.fail(error);
    return kSuccess;
}

}  // namespace

const CommandSpec kFontsCommand = {
    "fonts",
    "GLYPHS.txt BIGFONT.txt GLYPHS.png BIGFONT.png",
    4,
    4,
    "assemble the text and intro fonts from their pixel maps",
    "Assembles the text font's glyph sheet and the intro's big font from their pixel maps.",
    {},
    run,
};

}  // namespace quarnex::gen

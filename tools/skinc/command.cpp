// quarnex-gen skins: assembles a reader skin from its painted base picture and its button
// labels.
#include "platform/files.h"
#include "tools/art/files.h"
#include "tools/art/skin_source.h"
#include "tools/gen/commands.h"

namespace quarnex::gen {
namespace {

// Indexes args[0] to args[3] with no size check of its own, so four operands must be present
// before it is called.
int run(const Invocation& invocation)
{
    const std::vector<std::string>& args = invocation.operands();
    if (args[0] != "1" && args[0] != "2")
        return invocation.usageError("SKIN is 1 or 2, not '" + args[0] + "'");
    issue::PaletteImage base;
    std::string labels, error;
    // The || stops at the first failure, so error holds that one's message and the labels are not
    // read after a bad picture.
    if (!art::readPng(args[1], base, error) || !readTextFile(args[2], kMaxSourceBytes, labels, error))
        return invocation.fail(error);
    issue::Diagnostics diagnostics;
    // Only "1" or "2" gets this far, so anything but "1" means skin 2.
    const auto image = art::assembleSkin(args[0] == "1" ? 1 : 2, base, args[1], labels, args[2], diagnostics);
    // Checked before writePng, so bad input leaves OUT.png unwritten.
    if (reportDiagnostics(diagnostics) != kSuccess)
        return kBadInput;
    if (!art::writePng(args[3], image, error))
        return invocation.fail(error);
    return kSuccess;
}

}  // namespace

// The operand string follows the order in which run indexes args; change both together.
const CommandSpec kSkinsCommand = {
    "skins",
    "SKIN BASE.png LABELS.txt OUT.png",
    4,
    4,
    "assemble skin 1 or 2 from its base picture and labels",
    "Assembles reader skin SKIN (1 or 2) from its painted base picture and its button labels.",
    {},
    run,
};

}  // namespace quarnex::gen

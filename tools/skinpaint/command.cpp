// quarnex-gen skin-base: paints a skin's base picture from scratch.
#include "tools/art/files.h"
#include "tools/gen/commands.h"
#include "tools/skinpaint/paint.h"

namespace quarnex::gen {
namespace {

int run(const Invocation& invocation)
{
    const std::vector<std::string>& args = invocation.operands();
    // Indexing without a size check relies on the operand counts of 2 in kSkinBaseCommand.
    if (args[0] != "1" && args[0] != "2")
        return invocation.usageError("SKIN is 1 or 2, not '" + args[0] + "'");
    std::string error;
    // The check above leaves only "1" or "2", so anything but "1" means carbon here. The picture
    // is an argument, so it is painted in full before writePng can report a failure.
    if (!art::writePng(args[1], args[0] == "1" ? skinpaint::paintGrunge() : skinpaint::paintCarbon(), error))
        return invocation.fail(error);
    return kSuccess;
}

}  // namespace

const CommandSpec kSkinBaseCommand = {
    "skin-base",
    "SKIN OUT.png",
    2,
    2,
    "paint the base picture of skin 1 or 2",
    "Paints the base picture of reader skin SKIN (1 or 2) from scratch, as an artist's start.",
    {},
    run,
};

}  // namespace quarnex::gen

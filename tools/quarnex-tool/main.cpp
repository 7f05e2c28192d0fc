// quarnex-tool: the magazine's command-line companion for editors and tests.
#include "tools/quarnex-tool/commands.h"

namespace quarnex::tool {
namespace {

// A command is offered only if its spec is listed here; defining the spec in its own file is not
// enough.
const CommandSpec* const kCommands[] = {
    &kNewCommand,
    &kValidateCommand,
    &kArticleCommand,
    &kPageCommand,
    &kFrameCommand,
    &kPackCommand,
    &kRenderSidCommand,
    &kRenderXmCommand,
    &kExportCommand,
};

constexpr ProgramSpec kProgram = {
    "quarnex-tool",
    QUARNEX_VERSION,
    "The QUARNEX magazine's companion for editors: start, check, preview and pack an\n"
    "issue, and render its pages, tunes and modules.",
    kCommands,
};

}  // namespace
}  // namespace quarnex::tool

int main(int argc, char** argv)
{
    // The result of runProgram becomes the exit status, which is how scripts learn whether a
    // command failed.
    return quarnex::runProgram(quarnex::tool::kProgram, argc, argv);
}

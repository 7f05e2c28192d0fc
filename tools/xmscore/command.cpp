// quarnex-gen modules: compiles a module score into an XM file. Problems are printed as
// "file:line: message"; the output is written only without errors.
#include "platform/files.h"
#include "tools/gen/commands.h"
#include "tools/xmscore/xmscore.h"

namespace quarnex::gen {
namespace {

int run(const Invocation& invocation)
{
    const std::vector<std::string>& files = invocation.operands();
    std::string text, error;
    if (!readTextFile(files[0], kMaxSourceBytes, text, error))
        return invocation.fail(error);
    issue::Diagnostics diagnostics;
    const std::vector<uint8_t> image = xmscore::compileScore(text, files[0], diagnostics);
    if (reportDiagnostics(diagnostics) != kSuccess)
        return kBadInput;
    if (!writeFile(files[1], image, error))
        return invocation.fail(error);
    return kSuccess;
}

}  // namespace

const CommandSpec kModulesCommand = {
    "modules",
    "SCORE OUTPUT.xm",
    2,
    2,
    "compile a module score into an XM module",
    "Compiles a module score into an XM module; the same score always gives the same bytes.",
    {},
    run,
};

}  // namespace quarnex::gen

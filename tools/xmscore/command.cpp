// quarnex-gen modules: compiles a module score into an XM file. Problems are printed as
// "file:line: message"; the output is written only without errors.
#include "platform/files.h"
#include "tools/gen/commands.h"
#include "tools/xmscore/xmscore.h"

#include <cstdio>

namespace quarnex::gen {
namespace {

constexpr size_t kMaxScoreBytes = size_t(16) << 20;

int run(const Invocation& invocation)
{
    const std::vector<std::string>& files = invocation.operands();
    std::string text, error;
    if (!readTextFile(files[0], kMaxScoreBytes, text, error))
        return invocation.fail(error);
    const xmscore::CompileResult result = xmscore::compileScore(text, files[0]);
    for (const std::string& warning : result.warnings)
        std::fprintf(stderr, "%s\n", warning.c_str());
    for (const std::string& problem : result.errors)
        std::fprintf(stderr, "%s\n", problem.c_str());
    if (!result.errors.empty())
        return kBadInput;
    if (!writeFile(files[1], result.image, error))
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

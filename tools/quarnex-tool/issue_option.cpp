/*
 * Picks the issue for a rendering command, leaving bundle null if the folder does not compile, so
 * callers test that pointer first.
 */
#include "tools/quarnex-tool/issue_option.h"

#include <cstdio>

namespace quarnex::tool {

ChosenIssue chooseIssue(const Invocation& args)
{
    ChosenIssue chosen;
    if (!args.has("issue")) {
        chosen.bundle = &shippedIssue();
        return chosen;
    }
    issue::Diagnostics diagnostics;
    chosen.compiled = issue::compileIssueFolder(args.text("issue"), diagnostics);
    for (const issue::Diagnostic& d : diagnostics.all())
        std::fprintf(stderr, "%s\n", issue::formatDiagnostic(d).c_str());
    // This points into compiled, so the ChosenIssue must outlive its use.
    if (chosen.compiled)
        chosen.bundle = &chosen.compiled->bundle();
    return chosen;
}

}  // namespace quarnex::tool

// quarnex-tool validate [ISSUE_DIR]: checks a whole issue and lists every problem.
#include "tools/issue/issue.h"
#include "tools/quarnex-tool/commands.h"

#include <cstdio>
#include <string>

namespace quarnex::tool {

int runValidate(Arguments args)
{
    if (args.size() > 1) {
        std::fprintf(stderr, "usage: quarnex-tool validate [ISSUE_DIR]\n");
        return 2;
    }
    const std::string dir = args.empty() ? "assets" : std::string(args[0]);
    issue::Diagnostics diagnostics;
    issue::loadIssue(dir, diagnostics);
    int errors = 0, warnings = 0;
    for (const issue::Diagnostic& d : diagnostics.all()) {
        std::printf("%s\n", issue::formatDiagnostic(d).c_str());
        (d.warning ? warnings : errors) += 1;
    }
    std::printf("%s: %d error%s, %d warning%s\n", dir.c_str(), errors, errors == 1 ? "" : "s", warnings,
                warnings == 1 ? "" : "s");
    return errors ? 1 : 0;
}

}  // namespace quarnex::tool

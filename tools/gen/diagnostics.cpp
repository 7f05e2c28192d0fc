/*
 * Prints a command's diagnostics, warnings included, and turns them into its status, which only
 * errors make a failure.
 */
#include "tools/gen/commands.h"

#include <cstdio>

namespace quarnex::gen {

int reportDiagnostics(const issue::Diagnostics& diagnostics)
{
    for (const issue::Diagnostic& d : diagnostics.all())
        std::fprintf(stderr, "%s\n", issue::formatDiagnostic(d).c_str());
    return diagnostics.hasErrors() ? kBadInput : kSuccess;
}

}  // namespace quarnex::gen

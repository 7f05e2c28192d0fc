// quarnex-tool validate [ISSUE_DIR]: checks a whole issue and lists every problem.
#include "issue/issue.h"
#include "tools/quarnex-tool/commands.h"
#include "tools/quarnex-tool/files.h"

#include <cstdio>
#include <filesystem>

namespace quarnex::tool {
namespace {

// Loads an issue only for the diagnostics this produces, prints them one per line and ends with a
// count. The folder comes from the operand or, without one, from the default search. Warnings are
// counted but leave the command successful; a single error makes it fail.
int run(const Invocation& args)
{
    const std::string dir = args.operands().empty() ? defaultIssueFolder().string() : args.operands()[0];
    std::error_code ec;
    // Only the default folder is tested here, so that a missing operand gets a usage message. A
    // folder named by the user goes straight to loadIssue.
    if (args.operands().empty() && !std::filesystem::is_regular_file(dir + "/issue.txt", ec))
        return args.usageError("missing ISSUE_DIR: there is no issue.txt here, nor a folder assets with one");
    issue::Diagnostics diagnostics;
    issue::loadIssue(dir, diagnostics);
    int errors = 0, warnings = 0;
    for (const issue::Diagnostic& d : diagnostics.all()) {
        std::printf("%s\n", issue::formatDiagnostic(d).c_str());
        (d.warning ? warnings : errors) += 1;
    }
    std::printf("%s: %d error%s, %d warning%s\n", dir.c_str(), errors, errors == 1 ? "" : "s", warnings,
                warnings == 1 ? "" : "s");
    // Pushes the buffered list out before fail reports, so the summary does not appear after the
    // failure message when output is redirected.
    std::fflush(stdout);
    if (errors)
        return args.fail("the issue in '" + dir + "' has errors");
    return kSuccess;
}

}  // namespace

const CommandSpec kValidateCommand = {
    "validate", "[ISSUE_DIR]", 0, 1, "check an issue folder and list every problem",
    "Compiles the issue in ISSUE_DIR as the build and 'quarnex --issue' do and lists every\n"
    "error and warning as FILE:LINE:COLUMN: message, then a count. Without ISSUE_DIR it\n"
    "checks the current folder when it holds an issue.txt, otherwise the folder assets;\n"
    "with neither it asks for ISSUE_DIR.",
    {}, run,
};

}  // namespace quarnex::tool

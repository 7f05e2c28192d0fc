// The issue a rendering command shows: the folder named by --issue, compiled, or the built-in
// issue.
#pragma once

#include "issue/bundle.h"
#include "issue/compiled_issue.h"
#include "platform/command_line.h"

#include <memory>

namespace quarnex::tool {

struct ChosenIssue {
    std::unique_ptr<issue::CompiledIssue> compiled;  // set for an --issue folder
    const IssueBundle* bundle = nullptr;             // null when the folder has errors
};

// Compiles the --issue folder when one is given, printing its diagnostics on stderr.
ChosenIssue chooseIssue(const Invocation& args);

}  // namespace quarnex::tool

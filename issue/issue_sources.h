// The source files of an issue folder, carried by a program so that it can write them out
// again as the start of a new issue.
#pragma once

#include <span>
#include <string_view>

namespace quarnex::issue {

struct IssueSourceFile {
    std::string_view path;   // relative to the issue folder, '/'-separated
    std::string_view bytes;
};

// The sources of the issue the program was built with: its manifest, every file the manifest
// names and the folder's README.md.
std::span<const IssueSourceFile> builtInIssueSources();

}  // namespace quarnex::issue

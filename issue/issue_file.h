// An issue file (.qnx): a compiled issue on its own, for the installed magazine to open. It
// holds the issue image followed by the same 24-byte trailer and checksum a packed program
// ends with (packed_program.h), and nothing else.
#pragma once

#include "issue/compiled_issue.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quarnex::issue {

// The bytes of the issue file for issue.
std::vector<uint8_t> issueFileBytes(const Issue& issue);

// Opens the issue file at path. Null with one sentence in error when it cannot be read, is
// not an issue file, or is damaged (cut short, a byte changed, empty).
std::unique_ptr<CompiledIssue> openIssueFile(const std::filesystem::path& path, std::string& error);

}  // namespace quarnex::issue

// Where the running program's own file is.
#pragma once

#include <filesystem>

namespace quarnex {

// The file of the running program, empty when the system does not say.
std::filesystem::path programFile();

}  // namespace quarnex

// The commands of quarnex-tool. Each takes the arguments after its name and returns the
// process exit status; errors go to stderr as one clear line.
#pragma once

#include <span>
#include <string_view>

namespace quarnex::tool {

using Arguments = std::span<const std::string_view>;

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(Arguments args);
};

}  // namespace quarnex::tool

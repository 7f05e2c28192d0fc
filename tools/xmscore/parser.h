// Reads score text into a Score; every problem becomes a "file:line: message" line.
#pragma once

#include "tools/xmscore/score.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarnex::xmscore {

struct Diagnostics {
    std::string fileName;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    void error(int line, const std::string& message);
    void warning(int line, const std::string& message);
};

// Fills score; returns false when diagnostics gained an error.
bool parseScore(std::string_view text, Score& score, Diagnostics& diagnostics);

}  // namespace quarnex::xmscore

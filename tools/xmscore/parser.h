// Reads score text into a Score; every problem becomes a "file:line: message" diagnostic.
#pragma once

#include "issue/diagnostics.h"
#include "tools/xmscore/score.h"

#include <string_view>

namespace quarnex::xmscore {

// Fills score; returns false when diagnostics gained an error.
bool parseScore(std::string_view text, Score& score, issue::FileDiagnostics& diagnostics);

}  // namespace quarnex::xmscore

// The score compiler: turns a module score (tracker rows, an order list and instrument
// recipes, as described in assets/README.md) into a standard XM image.
#pragma once

#include "issue/diagnostics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarnex::xmscore {

// The XM image of the score held in text; empty when the score has errors. Errors and warnings
// go to diagnostics under fileName, as "file:line: message"; a warning still gives the image.
std::vector<uint8_t> compileScore(std::string_view text, const std::string& fileName, issue::Diagnostics& diagnostics);

}  // namespace quarnex::xmscore

// The score compiler: turns a module score (tracker rows, an order list and instrument
// recipes, as described in assets/README.md) into a standard XM image.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarnex::xmscore {

struct CompileResult {
    std::vector<uint8_t> image;         // empty when there are errors
    std::vector<std::string> errors;    // "file:line: message"
    std::vector<std::string> warnings;  // same form; the image is still written
};

CompileResult compileScore(std::string_view text, const std::string& fileName);

}  // namespace quarnex::xmscore

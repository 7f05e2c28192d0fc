// Article templates: markup with {{fact}} placeholders and {{#block ...}} lines that the chart
// generator fills from the database (assets/README.md describes the syntax).
#pragma once

#include "tools/charts/facts.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarnex::charts {

// Renders one template; unknown facts, filters and blocks are reported against fileName.
std::string renderTemplate(std::string_view source, const std::string& fileName, const Facts& facts,
                           const Stats& stats, issue::Diagnostics& diagnostics);

// The markup lines of a generated block, or false with a message when the block or its
// arguments are unknown.
bool renderBlock(const Stats& stats, const std::vector<std::string>& words, std::string& out, std::string& message);

}  // namespace quarnex::charts

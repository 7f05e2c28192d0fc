// Figures in hand-written prose and the claims that source them. Every number, number word,
// ordinal and superlative in a template's own text (outside {{facts}}) must be covered by a
// claim in the claims file beside it (NN-name.claims), and every claim is checked against the
// database:
//
//   "the most points of any demo" = production.north-of-sine.rank is 1
//   "Tideline 25" = production.hundred-wicks.party
//   "four frames" : the walk cycle of a sprite, not a chart figure
//
// `= KEY` asks that the phrase's first figure equal the fact (or, for a fact that is not a
// number, that the phrase contains it); `= KEY is VALUE` that the fact equal VALUE; `: REASON`
// marks figures that are no chart figure. A claim covers its phrase wherever it occurs.
#pragma once

#include "tools/charts/facts.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarnex::charts {

struct Figure {
    int column = 0;  // 1-based, in characters of the source line
    std::string text;
};

// The figures of one line of article markup: placeholders, style words, rule prefixes, list
// markers and directive lines are not prose and have none.
std::vector<Figure> figuresIn(std::string_view line);

// Checks one hand-written source against its claims; problems name `file:line:col` for a
// figure no claim covers and `claims:line` for a claim that is wrong or matches nothing.
void checkClaims(std::string_view source, const std::string& sourceName, std::string_view claims,
                 const std::string& claimsName, const Facts& facts, issue::Diagnostics& diagnostics);

}  // namespace quarnex::charts

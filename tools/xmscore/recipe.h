// Reads the lines of an instrument recipe (properties and layers) and checks the finished
// recipe: a loop must start after every layer has settled.
#pragma once

#include "tools/xmscore/parser.h"
#include "tools/xmscore/score.h"

#include <string_view>
#include <vector>

namespace quarnex::xmscore {

// One line of an open instrument; false when its first word is not an instrument property.
bool readInstrumentLine(issue::FileDiagnostics& d, int line, std::string_view s,
                        const std::vector<std::string_view>& t, Instrument& in);

void checkInstrument(issue::FileDiagnostics& d, const Instrument& in);

}  // namespace quarnex::xmscore

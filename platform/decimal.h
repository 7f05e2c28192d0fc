// Decimal numbers read as std::from_chars reads them in the "C" locale, for every C++ library:
// the browser's has no floating-point from_chars.
#pragma once

#include <string_view>

namespace quarnex {

// A finite decimal ("12", "-0.5", "2.5e3") that is the whole of text; false for anything
// else, blanks, a plus sign and hex included.
bool parseDecimal(std::string_view text, double& value);

}  // namespace quarnex

// Pieces of a score line: blanks and comments, tokens, numbers, pitches and names, and the
// checked reading of a value with a "file:line: message" when it is out of range.
#pragma once

#include "tools/xmscore/parser.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnex::xmscore {

// Cuts a comment: '#' at the start of the line or after a blank, outside double quotes
// (so the sharp of a note such as C#4 is kept).
std::string_view stripComment(std::string_view line);

// Splits on blanks; a double-quoted run is one token (quotes kept).
std::vector<std::string_view> tokens(std::string_view s);

std::string quote(std::string_view s);
std::optional<int> parseInt(std::string_view s);
std::optional<double> parseNumber(std::string_view s);

// "x1.5" (a multiple of the played note) or "220hz".
struct Frequency {
    double value = 0;
    bool absolute = false;
};
std::optional<Frequency> parseFrequency(std::string_view s);
bool isFrequencyToken(std::string_view s);

// Letters, digits, '_', '-' and '.'.
bool isName(std::string_view s);
int hexDigit(char c);

// A text value, with or without double quotes, at most `limit` plain ASCII characters.
std::string textValue(issue::FileDiagnostics& d, int line, std::string_view rest, size_t limit,
                      const char* what);
// A number within [low, high]; low (and an error) otherwise.
double number(issue::FileDiagnostics& d, int line, std::string_view token, double low, double high,
              const std::string& what);

}  // namespace quarnex::xmscore

#include "platform/decimal.h"

#include <cmath>
#include <cstdlib>

namespace quarnex {

bool parseDecimal(std::string_view text, double& value)
{
    // strtod reads more than from_chars does; what from_chars refuses is refused first.
    char buffer[64] = {};
    if (text.empty() || text.size() >= sizeof buffer || text.find_first_of(" \t\n\r\f\v+xXpP") != std::string_view::npos)
        return false;
    text.copy(buffer, sizeof buffer - 1);
    char* stop = nullptr;
    const double read = std::strtod(buffer, &stop);
    if (stop != buffer + text.size() || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

}  // namespace quarnex

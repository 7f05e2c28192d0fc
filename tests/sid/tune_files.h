// Reads one of our twelve tunes from assets/tunes (tests run from the repository root).
#pragma once

#include "tests/files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarnex {

using Bytes = std::vector<uint8_t>;

inline Bytes readTune(int number)
{
    const std::string path = "assets/tunes/tune" + std::string(number < 10 ? "0" : "") +
                             std::to_string(number) + ".sid";
    return testFileBytes(path);
}

}  // namespace quarnex

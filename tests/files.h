// Whole files for the tests, read with the platform's reader: a file that cannot be read fails
// the test that asked for it and reads as empty.
#pragma once

#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quarnex {

inline std::vector<uint8_t> testFileBytes(const std::filesystem::path& path)
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (!readFile(path, size_t(512) << 20, bytes, error))
        ADD_FAILURE() << error;
    return bytes;
}

inline std::string testFileText(const std::filesystem::path& path)
{
    const std::vector<uint8_t> bytes = testFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

}  // namespace quarnex

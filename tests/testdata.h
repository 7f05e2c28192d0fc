// The external test data (independent vectors and real files made outside the project),
// found in the folder the build names in QUARNEX_TESTDATA.
#pragma once

#include <filesystem>
#include <string_view>

namespace quarnex::test {

inline std::filesystem::path testData(std::string_view relative)
{
    return std::filesystem::path(QUARNEX_TESTDATA) / relative;
}

}  // namespace quarnex::test

// Skips the running test with a message saying what is missing, so a checkout without the
// test data neither fails nor passes silently.
#define QUARNEX_SKIP_WITHOUT(path)                                                           \
    if (!std::filesystem::exists(path))                                                      \
    GTEST_SKIP() << "external test data not found: " << (path).string()                     \
                 << " (set QUARNEX_TESTDATA when configuring)"

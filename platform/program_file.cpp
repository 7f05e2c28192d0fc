/*
 * Resolves the /proc/self/exe link to find the executable; an error yields an empty path.
 */
#include "platform/program_file.h"

namespace quarnex {

std::filesystem::path programFile()
{
    std::error_code ec;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : file;
}

}  // namespace quarnex

#include "platform/program_file.h"

#include <windows.h>

#include <vector>

namespace quarnex {

std::filesystem::path programFile()
{
    // The path may be longer than MAX_PATH; the buffer grows until it fits.
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
        if (length == 0)
            return {};
        if (length < name.size())
            return std::filesystem::path(std::wstring(name.data(), length));
        name.resize(name.size() * 2);
    }
}

}  // namespace quarnex

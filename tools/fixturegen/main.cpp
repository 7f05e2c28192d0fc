// fixturegen: writes the test issue's tiny tune and module.
//   fixturegen TUNE.sid MODULE.xm
#include "tools/art/fixture_music.h"

#include <cstdio>
#include <fstream>

namespace {

bool writeBytes(const char* path, const std::vector<uint8_t>& bytes)
{
    // Truncation replaces an existing file. A failed open needs no test of its own: the write then
    // does nothing and the check below still finds the stream failed.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        std::fprintf(stderr, "cannot write %s\n", path);
    return bool(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fixturegen TUNE.sid MODULE.xm\n");
        return 2;
    }
    // A tune that cannot be written stops the chain, so the module's file stays untouched.
    return writeBytes(argv[1], quarnex::art::makeFixtureTune()) &&
                   writeBytes(argv[2], quarnex::art::makeFixtureModule())
               ? 0
               : 1;
}

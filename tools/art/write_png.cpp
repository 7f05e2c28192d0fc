/*
 * Encodes a palette image as PNG and replaces the file at the path with it; an empty encoding or a
 * failed stream gives a message on stderr and false.
 */
#include "tools/art/write_png.h"

#include <cstdio>
#include <fstream>

namespace quarnex::art {

bool writePng(const std::string& path, const issue::PaletteImage& image)
{
    const std::vector<uint8_t> bytes = issue::encodePalettePng(image);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (bytes.empty() || !out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace quarnex::art

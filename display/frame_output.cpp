// Frame hashes and PNG output of frames.
#include "display/frame_output.h"
#include "display/max_frame_side.h"

#include "platform/files.h"
#include "platform/png.h"

#include <cstddef>
#include <cstdio>

namespace quarnex {

// Turns a presented frame into a 64-bit hash or a PNG file, reading the pixels as one contiguous
// block, row by row. The hash covers only the low 24 bits of each pixel, and a size below 1 on
// either side gives the starting value without reading the pixels. The PNG is encoded in memory
// before the file is written, so a failed encode never touches the path.
uint64_t hashFrame(const uint32_t* pixels, int width, int height)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    const size_t count = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ (pixels[i] & 0xFFFFFF)) * 0x100000001B3ull;
    return hash;
}

bool writeFramePng(const std::string& path, const uint32_t* pixels, int width, int height)
{
    if (pixels == nullptr || width < 1 || height < 1 || width > kMaxFrameSide ||
        height > kMaxFrameSide) {
        std::fprintf(stderr, "%s: cannot write PNG: no frame of %d x %d pixels\n", path.c_str(), width, height);
        return false;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (!encodeColourPng(rgbFromPixels({pixels, count}, width, height), bytes, error)) {
        std::fprintf(stderr, "%s: cannot write PNG: %s\n", path.c_str(), error.c_str());
        return false;
    }
    if (!writeFile(path, bytes, error)) {
        // The reason alone, after writeFile's "cannot write 'PATH': ".
        const std::string named = "cannot write '" + path + "': ";
        // The prefix is cut only when it matches exactly; an error worded otherwise is printed
        // whole.
        if (error.starts_with(named))
            error.erase(0, named.size());
        std::fprintf(stderr, "%s: cannot write PNG: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace quarnex

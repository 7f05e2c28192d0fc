// Frame hashes and PNG output of frames.
#include "display/display.h"

#include <png.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

namespace quarnex {

// Folds the low 24 bits of each pixel into the hash, row by row, with one xor and one
// multiplication per pixel. The top byte is masked off, so frames that differ only there hash
// alike.
uint64_t hashFrame(const uint32_t* pixels, int width, int height)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    // A side of zero or less gives a count of 0: no pixel is read and the starting value comes
    // back.
    const size_t count = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ (pixels[i] & 0xFFFFFF)) * 0x100000001B3ull;
    return hash;
}

namespace {

// Writes the PNG into an open temporary file; libpng's simplified interface reports
// errors in image.message instead of jumping out.
bool encodePng(FILE* file, const std::string& path, const uint32_t* pixels, int width, int height)
{
    std::vector<unsigned char> rgb;
    // A failed allocation becomes a false return, so that writeFramePng still gets to close and
    // remove its temporary file.
    try {
        rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: cannot write PNG: out of memory for %d x %d pixels\n", path.c_str(), width, height);
        return false;
    }
    // Drops the top byte of each pixel and stores red, green, blue: 0x00123456 becomes the bytes
    // 12 34 56.
    for (size_t i = 0, n = static_cast<size_t>(width) * static_cast<size_t>(height); i < n; ++i) {
        rgb[3 * i] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<unsigned char>(pixels[i]);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows follow each other without padding, as they do
    // in rgb.
    if (!png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: cannot write PNG: %s\n", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace

// Returns false after a message on stderr for each failure. Until the final rename, a file already
// at path keeps its content.
bool writeFramePng(const std::string& path, const uint32_t* pixels, int width, int height)
{
    if (pixels == nullptr || width < 1 || height < 1 || width > kMaxFrameSide ||
        height > kMaxFrameSide) {
        std::fprintf(stderr, "%s: cannot write PNG: no frame of %d x %d pixels\n", path.c_str(), width, height);
        return false;
    }
    // Written beside the target and renamed over it only when complete.
    std::string temporary = path + ".XXXXXX";
    // mkstemp fills in the six X's in place, so temporary holds the real name from here on.
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        std::fprintf(stderr, "%s: cannot write PNG: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    // mkstemp makes the file private to its owner; a frame is an ordinary readable file.
    namespace fs = std::filesystem;
    // Failing to widen the permissions does not stop the write.
    std::error_code ignored;
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                    ignored);
    // Once fdopen succeeds, the stream owns the descriptor and fclose closes it; only the failure
    // branch closes it directly.
    FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "%s: cannot write PNG: %s\n", path.c_str(), std::strerror(errno));
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    bool ok = encodePng(file, path, pixels, width, height);
    // Buffered bytes may fail to reach the disk only now. The message is skipped if encodePng has
    // already printed one.
    if (std::fflush(file) != 0 || std::ferror(file)) {
        if (ok)
            std::fprintf(stderr, "%s: cannot write PNG: %s\n", path.c_str(), std::strerror(errno));
        ok = false;
    }
    // fclose stands first in the condition so that the stream is closed even when ok is already
    // false.
    if (std::fclose(file) != 0 && ok) {
        std::fprintf(stderr, "%s: cannot write PNG: %s\n", path.c_str(), std::strerror(errno));
        ok = false;
    }
    // Replaces an existing file on every system (the C library's rename does not on Windows).
    if (std::error_code error; ok && (fs::rename(temporary, path, error), error)) {
        std::fprintf(stderr, "%s: cannot write PNG: %s\n", path.c_str(), error.message().c_str());
        ok = false;
    }
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

}  // namespace quarnex

/*
 * Converts between 8-bit palette PNG data and a PaletteImage with libpng, entirely in memory.
 * Decoding checks the signature and the chunk lengths, then decode runs the libpng calls with
 * readBytes as their source; encoding collects the output through writeBytes. In both directions
 * onError stores the message and jumps back to a setjmp point, so the function that created the
 * libpng structures can still release them and return false or an empty vector.
 */
#include "tools/issue/png_io.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace quarnex::issue {
namespace {

struct ReadState {
    const std::vector<uint8_t>* bytes;
    size_t position = 0;
    std::string* error;
};

void onError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    *state->error = message;
    // libpng requires that an error handler does not return, so the message is stored first and
    // control leaves by the jump.
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    // position stays within the buffer, so the subtraction cannot wrap; png_error does not return,
    // so a short file does not reach the copy.
    if (state->bytes->size() - state->position < count)
        png_error(png, "file ends early");
    std::memcpy(out, state->bytes->data() + state->position, count);
    state->position += count;
}

constexpr png_uint_32 kMaxSide = 16384;

// Whether every chunk up to IEND lies inside the file. libpng sets aside room for a chunk as
// its header claims before it reads it, so a damaged file of a few bytes could otherwise
// ask for gigabytes.
bool chunksFitInFile(const std::vector<uint8_t>& bytes)
{
    // Skips the 8-byte signature, which the caller has made sure is there. A chunk takes 12 bytes
    // besides its data, for length, type and CRC, so an IEND of length 0 needs 12. Running out of
    // bytes without an IEND returns true and is left to libpng.
    size_t at = 8;
    while (bytes.size() - at >= 8) {
        const uint32_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                                uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
        if (bytes.size() - at < size_t(12) + length)
            return false;
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0)
            break;
        at += size_t(12) + length;
    }
    return true;
}

// Everything that outlives a longjmp lives in image, state or the caller.
bool decode(png_structp png, png_infop info, PaletteImage& image, std::string& error, std::vector<png_bytep>& rows)
{
    // A libpng error in the calls below lands here. rows belongs to the caller because the jump
    // would skip the destructor of a vector declared in this function.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
        error = "not an 8-bit palette PNG (save it as indexed colour with 256 colours)";
        return false;
    }
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        error = "interlaced PNG; save it without interlacing";
        return false;
    }
    // Bounds the pixel buffer: at the limit, 16384 * 16384 one-byte pixels make 256 MB.
    if (width > kMaxSide || height > kMaxSide) {
        error = "image is larger than 16384 pixels on a side";
        return false;
    }
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    for (int i = 0; i < count && i < 256; ++i) {
        image.palette[3 * i] = colours[i].red;
        image.palette[3 * i + 1] = colours[i].green;
        image.palette[3 * i + 2] = colours[i].blue;
    }
    image.width = int(width);
    image.height = int(height);
    // The row pointers point into pixels, so it needs its final size before they are taken. With
    // width 10, row 3 starts at byte 30.
    image.pixels.assign(size_t(width) * height, 0);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.pixels.data() + size_t(y) * width;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

void writeBytes(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void flushNothing(png_structp) {}

}  // namespace

bool decodePalettePng(const std::vector<uint8_t>& bytes, PaletteImage& image, std::string& error)
{
    image = PaletteImage{};
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    if (!chunksFitInFile(bytes)) {
        error = "damaged PNG: a chunk runs past the end of the file";
        return false;
    }
    ReadState state{&bytes, 0, &error};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    png_set_read_fn(png, &state, readBytes);
    std::vector<png_bytep> rows;
    const bool ok = decode(png, info, image, error, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    // An error halfway may have left a size and some rows in image, so it is emptied again.
    if (!ok)
        image = PaletteImage{};
    return ok;
}

std::vector<uint8_t> encodePalettePng(const PaletteImage& image)
{
    std::vector<uint8_t> out;
    std::string error;
    ReadState state{nullptr, 0, &error};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(size_t(image.height));
    // libpng takes non-const row pointers even for writing, hence the cast. pixels must hold width
    // * height bytes.
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(image.pixels.data() + size_t(y) * size_t(image.width));
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {image.palette[3 * i], image.palette[3 * i + 1], image.palette[3 * i + 2]};
    // png and info are set before this point and not changed until they are destroyed, so they
    // still hold their values after a jump. Output written so far is dropped.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, writeBytes, flushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace quarnex::issue

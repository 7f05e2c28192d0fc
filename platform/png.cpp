/*
 * Reads and writes PNG data in memory through two libpng interfaces. The palette functions use the
 * classic one, where an error jumps out by longjmp: onError stores the text in the string
 * ReadState points at, then control lands at the setjmp of decode or encodePalettePng. The colour
 * functions use the simplified interface, which returns failure and needs no jump. The decoders
 * empty their image on failure, so a caller never sees half a picture. The last two functions
 * convert between packed pixels and separate samples.
 */
#include "platform/png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace quarnex {
namespace {

// libpng carries one pointer to this both as its error pointer and, when reading, as its io
// pointer. When writing, only error is used and bytes stays null.
struct ReadState {
    const std::vector<uint8_t>* bytes;
    size_t position = 0;
    std::string* error;
};

// Must not return, as libpng requires of an error handler. The message is copied first because the
// jump leaves the frames that raised it.
void onError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    *state->error = message;
    png_longjmp(png, 1);
}

// Warnings are dropped here; without a handler libpng would print them on stderr.
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    // position never passes the size, so the subtraction cannot wrap, as position + count might.
    // png_error does not return, so the copy below runs only when count bytes are there.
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
    // Chunks start after the 8-byte signature; the caller has checked that those bytes exist.
    size_t at = 8;
    while (bytes.size() - at >= 8) {
        const uint32_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                                uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
        // A chunk is 12 bytes besides its data: length, type and checksum. An IHDR at 8 with
        // length 13 takes 25 bytes, so the next chunk starts at 33. As each chunk is checked
        // before the step, at stays within the file.
        if (bytes.size() - at < size_t(12) + length)
            return false;
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0)
            break;
        at += size_t(12) + length;
    }
    // Also reached when the bytes run out without an IEND; libpng then fails in readBytes.
    return true;
}

// Everything that outlives a longjmp lives in image, state or the caller.
bool decode(png_structp png, png_infop info, PaletteImage& image, std::string& error, std::vector<png_bytep>& rows)
{
    // Any libpng error in the calls below comes back here as a second, non-zero return, with error
    // already filled in by onError.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The buffer below holds one byte per pixel, which only this format fills exactly.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
        error = "not an 8-bit palette PNG (save it as indexed colour with 256 colours)";
        return false;
    }
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        error = "interlaced PNG; save it without interlacing";
        return false;
    }
    // Checked before the pixels are allocated: at the limit they take 16384 * 16384 bytes, 256
    // MiB.
    if (width > kMaxSide || height > kMaxSide) {
        error = "image is larger than 16384 pixels on a side";
        return false;
    }
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    // A palette may hold fewer than 256 colours; the remaining entries keep what the fresh image
    // had.
    for (int i = 0; i < count && i < 256; ++i) {
        image.palette[3 * i] = colours[i].red;
        image.palette[3 * i + 1] = colours[i].green;
        image.palette[3 * i + 2] = colours[i].blue;
    }
    image.width = int(width);
    image.height = int(height);
    image.pixels.assign(size_t(width) * height, 0);
    rows.resize(height);
    // The rows point into image.pixels, which must not be resized until the reading is done.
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

// The vector already holds everything. A null flush function would make libpng use its own, which
// takes the io pointer for a FILE.
void flushNothing(png_structp) {}

}  // namespace

// Needs only the first 24 bytes, so a file's size can be had without decoding it. width and height
// are set only on success and are not checked against kMaxSide.
bool pngHeaderSize(std::span<const uint8_t> bytes, uint32_t& width, uint32_t& height)
{
    // The signature, then the IHDR chunk: length, type, width, height.
    if (bytes.size() < 24 || png_sig_cmp(bytes.data(), 0, 8) != 0 || std::memcmp(&bytes[12], "IHDR", 4) != 0)
        return false;
    const auto big32 = [&](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
               uint32_t(bytes[at + 3]);
    };
    width = big32(16);
    height = big32(20);
    return true;
}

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
    // An error partway through may have left the size, palette and some rows filled in.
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
    // libpng's row type is not const, though writing only reads the rows.
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(image.pixels.data() + size_t(y) * size_t(image.width));
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {image.palette[3 * i], image.palette[3 * i + 1], image.palette[3 * i + 2]};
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

namespace {

png_uint_32 formatOf(PngChannels channels)
{
    return channels == PngChannels::Rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
}

size_t sampleCount(int width, int height, PngChannels channels)
{
    // Relies on the enumerator's value being the number of samples per pixel, as does
    // pixelsFromRgb.
    return size_t(width) * size_t(height) * size_t(channels);
}

}  // namespace

// libpng's simplified interface reports errors in image.message instead of jumping out.
bool encodeColourPng(const ColourImage& image, std::vector<uint8_t>& bytes, std::string& error)
{
    bytes.clear();
    if (image.width < 1 || image.height < 1 || png_uint_32(image.width) > kMaxSide ||
        png_uint_32(image.height) > kMaxSide) {
        error = "no picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels";
        return false;
    }
    if (image.samples.size() != sampleCount(image.width, image.height, image.channels)) {
        error = "the samples do not fill the picture";
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = formatOf(image.channels);
    png_alloc_size_t size = 0;
    // The first pass only measures the compressed size; the second writes into a buffer that large
    // and sets size to the bytes used.
    if (png_image_write_get_memory_size(png, size, 0, image.samples.data(), 0, nullptr)) {
        bytes.resize(size);
        if (png_image_write_to_memory(&png, bytes.data(), &size, 0, image.samples.data(), 0, nullptr)) {
            bytes.resize(size);
            return true;
        }
    }
    error = png.message;
    png_image_free(&png);
    bytes.clear();
    return false;
}

bool decodeColourPng(std::span<const uint8_t> bytes, PngChannels channels, ColourImage& image, std::string& error)
{
    image = ColourImage{};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = png.message;
        return false;
    }
    if (png.width > kMaxSide || png.height > kMaxSide) {
        png_image_free(&png);
        error = "image is larger than 16384 pixels on a side";
        return false;
    }
    png.format = formatOf(channels);
    image.width = int(png.width);
    image.height = int(png.height);
    image.channels = channels;
    // PNG_IMAGE_SIZE depends on the format, so that is set first. The new samples are zero, and
    // with Rgb libpng blends transparent pixels onto them, that is, onto black.
    image.samples.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.samples.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        image = ColourImage{};
        return false;
    }
    return true;
}

ColourImage rgbFromPixels(std::span<const uint32_t> pixels, int width, int height)
{
    ColourImage image{width, height, PngChannels::Rgb, {}};
    image.samples.resize(pixels.size() * 3);
    // 0xFF8040 becomes 255, 128, 64; the top 8 bits are dropped.
    for (size_t i = 0; i < pixels.size(); ++i) {
        image.samples[3 * i] = uint8_t(pixels[i] >> 16);
        image.samples[3 * i + 1] = uint8_t(pixels[i] >> 8);
        image.samples[3 * i + 2] = uint8_t(pixels[i]);
    }
    return image;
}

// Steps by the image's own channel count, so an alpha sample is skipped and the top 8 bits of each
// pixel are 0.
std::vector<uint32_t> pixelsFromRgb(const ColourImage& image)
{
    const size_t step = size_t(image.channels);
    std::vector<uint32_t> pixels(image.samples.size() / step);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(image.samples[step * i]) << 16 | uint32_t(image.samples[step * i + 1]) << 8 |
                    image.samples[step * i + 2];
    return pixels;
}

}  // namespace quarnex

// render-xm: renders an XM file through the player's block renderer into a WAV file.
#include "tools/quarnex-tool/commands.h"
#include "xm/xm.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace quarnex::tool {
namespace {

// Renders a module offline: the arguments are parsed by hand, the module is read whole and loaded,
// and the player then fills one fixed-size block after another for the WAV file. The header is
// written first and already holds the final data size, so the number of blocks is settled before
// rendering begins. Every failure goes through one helper that prints a message and supplies the
// exit code 1.
constexpr long kMaxModuleBytes = 64L << 20;
constexpr double kMaxSeconds = 6.0 * 3600.0;  // keeps the WAV under its 4 GB size limit

// The format is handed to fprintf with detail as its one argument, so it must hold a single %s and
// no other conversion. Text from the user belongs in detail.
int fail(const char* format, const std::string& detail)
{
    std::fprintf(stderr, "quarnex-tool render-xm: ");
    std::fprintf(stderr, format, detail.c_str());
    std::fprintf(stderr, "\n");
    return 1;
}

// Appends to bytes, which the caller passes in empty. The limit is checked after each chunk, so
// memory use stays within one chunk of it; after a failure bytes may hold part of the file.
bool readFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (bytes.size() > size_t(kMaxModuleBytes)) {
            std::fclose(file);
            error = "file larger than 64 MB";
            return false;
        }
    }
    // fread returns 0 at the end of the file and on an error alike. Only ferror tells them apart,
    // and it must be asked before the stream is closed.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok)
        error = "read error";
    return ok;
}

void put16(std::FILE* f, uint32_t v)
{
    // Shifting gives little-endian order on every host: 0x1234 is written as 34 12.
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

void put32(std::FILE* f, uint32_t v)
{
    put16(f, v & 0xFFFF);
    put16(f, v >> 16);
}

void writeWavHeader(std::FILE* f, uint32_t dataBytes)
{
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes, so of the 44 header bytes 36 are counted.
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);
    put16(f, 2);
    put32(f, kXmOutputRate);
    // A stereo frame of 16-bit samples takes 4 bytes, which gives the byte rate here and the block
    // size below.
    put32(f, kXmOutputRate * 4);
    put16(f, 4);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
}

}  // namespace

int renderXm(Arguments args)
{
    std::string input, output;
    double seconds = 60.0;
    bool rows = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--rows") {
            rows = true;
        } else if ((a == "--seconds" || a == "-o") && i + 1 < args.size()) {
            // The value is taken whatever it looks like, so a file name that starts with a dash
            // works after -o. An option in last place has no value and ends in the incomplete
            // option message.
            const std::string_view value = args[++i];
            if (a == "-o") {
                output = std::string(value);
                continue;
            }
            // The negated comparison below also turns away NaN, which from_chars can parse.
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (ec != std::errc() || end != value.data() + value.size() || !(seconds > 0.0) || seconds > kMaxSeconds)
                return fail("--seconds needs a number of seconds above 0 and at most 21600, not '%s'",
                            std::string(value));
        } else if (!a.empty() && a[0] == '-') {
            return fail("unknown or incomplete option '%s'", std::string(a));
        } else if (input.empty()) {
            input = std::string(a);
        } else {
            return fail("more than one input file ('%s')", std::string(a));
        }
    }
    if (input.empty() || output.empty())
        return fail("%s", "usage: render-xm FILE.xm [--seconds S] [--rows] -o OUT.wav");

    std::vector<uint8_t> image;
    std::string error;
    if (!readFile(input, image, error))
        return fail("cannot read %s", input + ": " + error);

    VirtualClock clock;
    HeadlessLoopingWaveOut unusedDevice(clock);
    XmPlayer player(unusedDevice);
    if (!player.xmLoad(image.data(), image.size()))
        return fail("%s is not a readable XM module (bad header, truncated, or over the limits)", input);
    player.startRender();

    std::FILE* out = std::fopen(output.c_str(), "wb");
    if (!out)
        return fail("cannot write %s", output + ": " + std::strerror(errno));
    // Large writes: a long render is tens of megabytes.
    std::vector<char> outputBuffer(size_t(1) << 20);
    // This must come before the first write, and the buffer must outlive the stream, which is
    // closed at the end of this function.
    std::setvbuf(out, outputBuffer.data(), _IOFBF, outputBuffer.size());
    // Rounds up to whole blocks, so a length of 2.1 blocks is rendered as 3.
    const long blocks = std::lround(std::ceil(seconds * kXmOutputRate / kXmBlockFrames));
    const uint32_t dataBytes = uint32_t(blocks * kXmBlockFrames * 4);
    writeWavHeader(out, dataBytes);
    std::vector<int16_t> pcm(2 * kXmBlockFrames);
    std::vector<uint8_t> bytes(pcm.size() * 2);
    int lastOrder = -1, lastRow = -1;
    for (long b = 0; b < blocks; ++b) {
        const XmPositionRecord record = player.renderBlock(pcm.data());
        // WAV samples are little-endian, as the PCM already is on most hosts.
        if constexpr (std::endian::native == std::endian::little) {
            std::fwrite(pcm.data(), sizeof(int16_t), pcm.size(), out);
        } else {
            for (size_t i = 0; i < pcm.size(); ++i) {
                bytes[2 * i] = uint8_t(pcm[i]);
                bytes[2 * i + 1] = uint8_t(uint16_t(pcm[i]) >> 8);
            }
            std::fwrite(bytes.data(), 1, bytes.size(), out);
        }
        // Neighbouring blocks can fall in the same row, so a line is printed only when the
        // position changes.
        if (rows && (record.orderPosition != lastOrder || record.row != lastRow)) {
            std::printf("block %ld order %d row %d time %u ms\n", b, record.orderPosition, record.row,
                        record.elapsedMilliseconds);
            lastOrder = record.orderPosition;
            lastRow = record.row;
        }
    }
    // The writes above go unchecked because the stream remembers an error. It is read before
    // fclose, which flushes the last bytes and can still fail itself.
    const bool written = !std::ferror(out);
    if (std::fclose(out) != 0 || !written)
        return fail("cannot write %s", output);
    return 0;
}

}  // namespace quarnex::tool

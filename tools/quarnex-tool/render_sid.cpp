// render-sid: renders a PSID tune through the magazine's SID player into a WAV file.
#include "sid/sid.h"
#include "tools/quarnex-tool/commands.h"
#include "tools/quarnex-tool/files.h"

#include <algorithm>
#include <memory>

namespace quarnex::tool {
namespace {

// Input is checked before output is touched: the options, then the tune file and the header fields
// used here, and only then is the WAV file opened. The chosen song is started on a fresh emulator,
// which is then asked for one frame of samples after another until the wanted length is written. A
// command record at the end ties the run function to its options and help text.
constexpr size_t kHeaderSize = 0x76;
constexpr size_t kMaxTuneBytes = 1 << 20;

int run(const Invocation& args)
{
    // The fallback 0 lies outside the range a user may give, so it later stands for no song
    // chosen.
    const std::optional<int> song = args.number("song", 1, 65535, 0);
    const std::optional<double> seconds = args.decimal("seconds", 0.0, 3600.0, 60.0);
    if (!song || !seconds)
        return kUsage;
    const std::string output = args.text("output");
    if (output.empty())
        return args.usageError("missing -o OUT.wav");
    const std::string& input = args.operands()[0];

    std::vector<uint8_t> image;
    std::string error;
    if (!readFile(input, kMaxTuneBytes, image, error))
        return args.fail(error);
    if (image.size() < 4 || std::string(image.begin(), image.begin() + 4) != "PSID")
        return args.fail("'" + input + "' is not a PSID file");
    // The header fields read below reach offset 0x11, so this check keeps those reads inside the
    // image.
    if (image.size() < kHeaderSize)
        return args.fail("'" + input + "' is cut short inside its PSID header");
    const size_t dataOffset = image[0x07];
    const bool loadInData = image[0x08] == 0 && image[0x09] == 0;
    // A zero load address means that the first two data bytes hold the real one, so more than
    // those two must follow. With a data offset of 124, a 126-byte file is refused and a 127-byte
    // file passes.
    if (dataOffset + (loadInData ? 2 : 0) >= image.size())
        return args.fail("'" + input + "' holds no program after its header");
    const int songs = image[0x0E] << 8 | image[0x0F];
    const int startSong = image[0x10] << 8 | image[0x11];
    // A start song of 0 in the header counts as 1, which keeps chosen - 1 from going below zero.
    const int chosen = *song != 0 ? *song : std::max(startSong, 1);
    if (songs >= 1 && chosen > songs)
        return args.fail("'" + input + "' has no song " + std::to_string(chosen) + " (songs 1 to " +
                         std::to_string(songs) + ")");

    auto emulator = std::make_unique<SidEmulator>();
    emulator->resetEmulator(SidEmulator::kSampleRate);
    emulator->loadPsid(image.data(), image.size());
    emulator->initTune(uint8_t(chosen - 1));

    const auto sampleCount = uint32_t(*seconds * SidEmulator::kSampleRate + 0.5);
    WavWriter wav;
    if (!wav.open(output, 1, SidEmulator::kSampleRate, sampleCount, error))
        return args.fail(error);
    ProgressLine progress("render-sid", *seconds);
    int16_t frame[SidEmulator::kFrameSamples];
    for (uint32_t done = 0; done < sampleCount; done += SidEmulator::kFrameSamples) {
        emulator->renderFrame(frame, SidEmulator::kFrameSamples);
        // The emulator renders whole frames, so the last one is trimmed to end exactly at
        // sampleCount.
        const uint32_t keep = std::min<uint32_t>(SidEmulator::kFrameSamples, sampleCount - done);
        if (!wav.write(std::span<const int16_t>(frame, keep)))
            break;
        progress.update(double(done + keep) / SidEmulator::kSampleRate);
    }
    if (!wav.commit(error))
        return args.fail(error);
    return kSuccess;
}

constexpr OptionSpec kOptions[] = {
    {0, "song", "N", "the song to play, counted from 1 (default: the tune's start song)"},
    {0, "seconds", "S", "length of the recording, at most 3600 (default 60)"},
    {'o', "output", "OUT.wav", "the WAV file to write (16-bit mono, 44100 Hz)"},
};

}  // namespace

const CommandSpec kRenderSidCommand = {
    "render-sid", "FILE.sid", 1, 1, "render a PSID tune to a WAV file",
    "Plays a PSID tune through the magazine's own 6502 and SID emulation and writes what it\n"
    "sounds like to a WAV file.",
    kOptions, run,
};

}  // namespace quarnex::tool

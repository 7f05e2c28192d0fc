// render-xm: renders an XM file through the player's block renderer into a WAV file.
#include "tools/quarnex-tool/commands.h"
#include "tools/quarnex-tool/files.h"
#include "xm/xm.h"
#include "platform/headless_wave_out.h"

#include <cmath>
#include <cstdio>

namespace quarnex::tool {
namespace {

// Records an XM module by pulling blocks straight from the player instead of letting a sound
// device ask for them. The module must load before rendering starts, and the number of blocks is
// fixed beforehand because the WAV writer is told the length when it opens. Each block yields its
// samples and the song position, which can be listed while the file is written.
constexpr size_t kMaxModuleBytes = 64 << 20;
// 21600 s at 44100 frames of 4 bytes come to 3,810,240,000 bytes, below the 4,294,967,296 that a
// 32-bit size can count.
constexpr double kMaxSeconds = 6.0 * 3600.0;  // keeps the WAV under its 4 GB size limit

int run(const Invocation& args)
{
    const std::optional<double> seconds = args.decimal("seconds", 0.0, kMaxSeconds, 60.0);
    if (!seconds)
        return kUsage;
    const std::string output = args.text("output");
    if (output.empty())
        return args.usageError("missing -o OUT.wav");
    const std::string& input = args.operands()[0];

    std::vector<uint8_t> image;
    std::string error;
    if (!readFile(input, kMaxModuleBytes, image, error))
        return args.fail(error);
    VirtualClock clock;
    // The player is built on a wave output, so it gets a headless one. Clock, device and player
    // are declared in this order so that the player is destroyed first.
    const std::unique_ptr<LoopingWaveOut> unusedDevice = createHeadlessLoopingWaveOut(clock);
    XmPlayer player(*unusedDevice);
    if (!player.xmLoad(image.data(), image.size()))
        return args.fail("'" + input + "' is not a readable XM module (bad header, truncated, or over the limits)");
    player.startRender();

    // Rounds up to whole blocks: with 882 frames per block, 0.03 s is 1323 frames or 1.5 blocks,
    // so 2 are rendered.
    const long blocks = std::lround(std::ceil(*seconds * kAudioRate / kXmBlockFrames));
    WavWriter wav;
    if (!wav.open(output, 2, kAudioRate, uint32_t(blocks * kXmBlockFrames), error))
        return args.fail(error);
    ProgressLine progress("render-xm", *seconds);
    const bool rows = args.has("rows");
    // Two samples per frame, left and right, for the stereo file.
    std::vector<int16_t> pcm(2 * kXmBlockFrames);
    // Starting at -1 makes order 0, row 0 count as a change, so the first block is printed.
    int lastOrder = -1, lastRow = -1;
    for (long b = 0; b < blocks; ++b) {
        const XmPositionRecord record = player.renderBlock(pcm.data());
        if (!wav.write(pcm))
            break;
        // A row usually lasts several blocks; only the block where the position changes is
        // printed.
        if (rows && (record.orderPosition != lastOrder || record.row != lastRow)) {
            std::printf("block %ld order %d row %d time %u ms\n", b, record.orderPosition, record.row,
                        record.elapsedMilliseconds);
            lastOrder = record.orderPosition;
            lastRow = record.row;
        }
        progress.update(double(b + 1) * kXmBlockFrames / kAudioRate);
    }
    if (!wav.commit(error))
        return args.fail(error);
    return kSuccess;
}

constexpr OptionSpec kOptions[] = {
    {0, "seconds", "S", "length of the recording, at most 21600 (default 60)"},
    {0, "rows", "", "print the order and row heard at each block on stdout"},
    {'o', "output", "OUT.wav", "the WAV file to write (16-bit stereo, 44100 Hz)"},
};

}  // namespace

const CommandSpec kRenderXmCommand = {
    "render-xm", "FILE.xm", 1, 1, "render an XM module to a WAV file",
    "Plays an XM module through the magazine's own replay engine and mixer and writes what\n"
    "it sounds like to a WAV file. The length is rounded up to whole 20 ms blocks.",
    kOptions, run,
};

}  // namespace quarnex::tool

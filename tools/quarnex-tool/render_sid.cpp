// render-sid: renders a PSID tune through the magazine's SID player into a WAV file.
#include "sid/psid.h"
#include "sid/sid_emulator.h"
#include "tools/quarnex-tool/commands.h"
#include "tools/quarnex-tool/files.h"

#include <algorithm>
#include <memory>

namespace quarnex::tool {
namespace {

// Records a SID tune of a chosen length into a file without playing it aloud. The options, the
// input file, its header and the song number are checked first, so a rejected request stops before
// the output is opened. The emulator then fills a small buffer one frame at a time and the WAV
// writer takes it, until the requested number of samples is reached.
constexpr size_t kMaxTuneBytes = 1 << 20;

int run(const Invocation& args)
{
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
    const PsidImage psid = readPsid(image);
    if (psid.problem != PsidProblem::None)
        return args.fail("'" + input + "' is " + std::string(psidProblemText(psid.problem)));
    // Song 0 is the option's default and stands for the tune's own start song; a start song of 0
    // in the header becomes 1.
    const int chosen = *song != 0 ? *song : std::max<int>(psid.startSong, 1);
    // A header that declares 0 songs gives no upper limit, so the test is skipped then.
    if (psid.songs >= 1 && chosen > psid.songs)
        return args.fail("'" + input + "' has no song " + std::to_string(chosen) + " (songs 1 to " +
                         std::to_string(psid.songs) + ")");

    auto emulator = std::make_unique<SidEmulator>();
    emulator->resetEmulator(kAudioRate);
    emulator->loadPsid(image.data(), image.size());
    // Songs count from 1 for the user but from 0 here, so song 1 is passed as 0.
    emulator->initTune(uint8_t(chosen - 1));

    // Adding 0.5 rounds to the nearest sample: 0.00002 s is 0.882 samples and gives 1, not 0.
    const auto sampleCount = uint32_t(*seconds * kAudioRate + 0.5);
    WavWriter wav;
    if (!wav.open(output, 1, kAudioRate, sampleCount, error))
        return args.fail(error);
    ProgressLine progress("render-sid", *seconds);
    int16_t frame[SidEmulator::kFrameSamples];
    for (uint32_t done = 0; done < sampleCount; done += SidEmulator::kFrameSamples) {
        emulator->renderFrame(frame, SidEmulator::kFrameSamples);
        // The emulator renders a full frame even at the end; only the samples still owed are kept,
        // so the length matches the count given to open.
        const uint32_t keep = std::min<uint32_t>(SidEmulator::kFrameSamples, sampleCount - done);
        // A failed write only ends the loop; commit still runs and decides the result.
        if (!wav.write(std::span<const int16_t>(frame, keep)))
            break;
        progress.update(double(done + keep) / kAudioRate);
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

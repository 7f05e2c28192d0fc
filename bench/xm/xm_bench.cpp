// renderBlock real-time factor (4 and 32 channels, and a real module) and xmPlay's
// pre-render of the whole 2 s ring.
#include "tests/xm/xm_image.h"
#include "xm/xm.h"
#include "platform/headless_wave_out.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace quarnex {
namespace {

// Every channel busy: a note every other row, with vibrato and volume slides.
std::vector<uint8_t> busyModule(int channels)
{
    std::vector<test::TestCell> cells(size_t(64) * channels);
    // Taking the sum modulo 48 keeps the notes within 37..84: row 1, channel 1 gets 37 + 12 = 49.
    // Where row + c is odd the cell keeps its defaults, so neighbouring channels strike on
    // alternate rows.
    for (int row = 0; row < 64; ++row)
        for (int c = 0; c < channels; ++c)
            if ((row + c) % 2 == 0)
                cells[size_t(row) * channels + c] = {uint8_t(37 + (row * 5 + c * 7) % 48), 1, 0x30,
                                                     uint8_t(c % 2 ? 0x04 : 0x0A), 0x24};
    return test::simpleModule(channels, {cells}, {0}, 6, 125);
}

// Gives an empty vector when the file cannot be opened; callers pass the bytes on unchecked and
// leave the verdict to xmLoad.
std::vector<uint8_t> readFile(const char* path)
{
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(path, "rb")) {
        uint8_t chunk[65536];
        size_t n;
        // Only the n bytes just read are appended, since the last chunk is usually short: 70000
        // bytes arrive as 65536 and then 4464.
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return bytes;
}

void renderBlocks(benchmark::State& state, const std::vector<uint8_t>& image)
{
    // Clock, device and player are declared in order of dependence, so they are destroyed in
    // reverse and the player goes before the device it was built on.
    VirtualClock clock;
    const std::unique_ptr<LoopingWaveOut> device = createHeadlessLoopingWaveOut(clock);
    XmPlayer player(*device);
    if (!player.xmLoad(image.data(), image.size())) {
        // SkipWithError only marks the run as failed; the return is what keeps the loop from
        // running.
        state.SkipWithError("module not loadable (run from the repository root)");
        return;
    }
    player.startRender();
    // Two samples for each frame; every iteration overwrites the same block.
    std::vector<int16_t> block(2 * kXmBlockFrames);
    for (auto _ : state)
        benchmark::DoNotOptimize(player.renderBlock(block.data()));
    // The conversion to double comes first, so no fraction is lost in the division. kIsRate then
    // divides by the elapsed time: 20 seconds of audio rendered in 2 seconds reads as 10.
    const double audioSeconds = double(state.iterations()) * kXmBlockFrames / kAudioRate;
    state.counters["realtime_x"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}

void BM_RenderBlock4Channels(benchmark::State& state)
{
    renderBlocks(state, busyModule(4));
}
BENCHMARK(BM_RenderBlock4Channels);

void BM_RenderBlock32Channels(benchmark::State& state)
{
    renderBlocks(state, busyModule(32));
}
BENCHMARK(BM_RenderBlock32Channels);

void BM_RenderBlockRealModule(benchmark::State& state)
{
    renderBlocks(state, readFile(QUARNEX_TESTDATA "/xm/heroes05.xm"));
}
BENCHMARK(BM_RenderBlockRealModule);

void BM_PlayPreRender(benchmark::State& state)
{
    const std::vector<uint8_t> image = readFile("assets/modules/module1.xm");
    VirtualClock clock;
    const std::unique_ptr<LoopingWaveOut> device = createHeadlessLoopingWaveOut(clock);
    XmPlayer player(*device);
    if (!player.xmLoad(image.data(), image.size())) {
        state.SkipWithError("module not loadable (run from the repository root)");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(player.xmPlay());
        // Stopping is kept out of the measurement, yet it must happen each time so that the next
        // xmPlay starts from a stopped player.
        state.PauseTiming();
        player.xmStop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayPreRender)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarnex

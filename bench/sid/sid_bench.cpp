// One frame (play call + 882 samples) and one refill (8 frames, 7056 samples) of the SID
// player. The counter "realtime" is seconds of audio per second of rendering.
#include "platform/files.h"
#include "sid/sid.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace quarnex {
namespace {

using Bytes = std::vector<uint8_t>;

// The tune's bytes; empty, after saying why, when it cannot be read.
Bytes readTune(const char* path)
{
    Bytes bytes;
    std::string error;
    if (!readFile(path, size_t(1) << 20, bytes, error))
        std::fprintf(stderr, "%s\n", error.c_str());
    return bytes;
}

// A tune that keeps every costly path busy: voice 1 ring-modulated triangle, voice 2
// synced sawtooth, voice 3 noise, all through a resonant filter whose cutoff the play
// routine moves every frame.
Bytes busyTune()
{
    Bytes image(0x7C, 0);
    image[0] = 'P'; image[1] = 'S'; image[2] = 'I'; image[3] = 'D';
    image[0x05] = 2;
    image[0x07] = 0x7C;
    image[0x0A] = 0x10;  // init $1000
    image[0x0C] = 0x11;  // play $1100
    image[0x0F] = 1;
    const uint8_t registers[25] = {
        0x00, 0x12, 0x00, 0x08, 0x15, 0x09, 0xA9,   // voice 1: triangle + ring
        0x00, 0x1F, 0x00, 0x08, 0x23, 0x09, 0xA9,   // voice 2: sawtooth + sync
        0x00, 0x08, 0x00, 0x08, 0x81, 0x09, 0xA9,   // voice 3: noise
        0x00, 0x40, 0xF7, 0x1F,                     // filter: all voices, low-pass
    };
    Bytes program(0x200, 0xEA);
    // init at $1000: copy the register table at $1080 to $D400..$D418.
    const uint8_t init[] = {0xA2, 0x18, 0xBD, 0x80, 0x10, 0x9D, 0x00, 0xD4, 0xCA, 0x10, 0xF7, 0x60};
    std::copy(std::begin(init), std::end(init), program.begin());
    std::copy(std::begin(registers), std::end(registers), program.begin() + 0x80);
    // play at $1100: INC $02; LDA $02; STA $D416; RTS
    const uint8_t play[] = {0xE6, 0x02, 0xA5, 0x02, 0x8D, 0x16, 0xD4, 0x60};
    std::copy(std::begin(play), std::end(play), program.begin() + 0x100);
    image.push_back(0x00);
    image.push_back(0x10);
    image.insert(image.end(), program.begin(), program.end());
    return image;
}

std::unique_ptr<SidEmulator> started(const Bytes& image)
{
    auto emulator = std::make_unique<SidEmulator>();
    emulator->resetEmulator(kAudioRate);
    emulator->loadPsid(image.data(), image.size());
    emulator->initTune(0);
    return emulator;
}

void renderFrames(benchmark::State& state, const Bytes& image, int frames)
{
    auto emulator = started(image);
    std::vector<int16_t> out(frames * SidEmulator::kFrameSamples);
    for (auto _ : state) {
        for (int frame = 0; frame < frames; ++frame)
            emulator->renderFrame(out.data() + frame * SidEmulator::kFrameSamples,
                                  SidEmulator::kFrameSamples);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime"] =
        benchmark::Counter(double(state.iterations()) * frames * 0.02, benchmark::Counter::kIsRate);
}

void BM_RenderFrameOurTune(benchmark::State& state)
{
    renderFrames(state, readTune("assets/tunes/tune01.sid"), 1);
}

void BM_RenderFrameSyncRingFilterNoise(benchmark::State& state)
{
    renderFrames(state, busyTune(), 1);
}

void BM_RenderFrameRealTune(benchmark::State& state)
{
    renderFrames(state, readTune(QUARNEX_TESTDATA "/sid/gt_dojo.sid"), 1);
}

void BM_RefillOurTune(benchmark::State& state)
{
    renderFrames(state, readTune("assets/tunes/tune01.sid"), SidPlayer::kFramesPerBuffer);
}

BENCHMARK(BM_RenderFrameOurTune);
BENCHMARK(BM_RenderFrameSyncRingFilterNoise);
BENCHMARK(BM_RenderFrameRealTune);
BENCHMARK(BM_RefillOurTune);

}  // namespace
}  // namespace quarnex

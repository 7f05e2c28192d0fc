// What a tune or module switch costs the main thread, through the real devices (SDL's audio
// on its dummy driver, which opens, plays and closes like a sound server's) and through the
// headless ones. Wall-clock time: a switch that waits for the system shows here.
#include "app/magazine.h"
#include "app/music.h"
#include "platform/headless_wave_out.h"
#include "platform/platform_sdl.h"
#include "sid/sid.h"
#include "xm/xm.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace quarnex {
namespace {

constexpr int kModules = 4;
constexpr int kTunes = 12;

// The players on one pair of devices, with the music glue of the magazine.
struct Music {
    Music(std::unique_ptr<QueuedWaveOut> sidOut, std::unique_ptr<LoopingWaveOut> xmOut)
        : sidDevice(std::move(sidOut)), xmDevice(std::move(xmOut))
    {
    }
    ~Music()
    {
        xm.xmStop();
        xm.xmUnload();
        sid.sidStop();
    }

    const std::unique_ptr<QueuedWaveOut> sidDevice;
    const std::unique_ptr<LoopingWaveOut> xmDevice;
    SidPlayer sid{*sidDevice, showStderrErrorBox};
    XmPlayer xm{*xmDevice};
    ReaderState reader;
    std::unique_ptr<FrameBuffer> frame = std::make_unique<FrameBuffer>();
    Font font;
    MusicGlue glue{sid, xm, shippedIssue(), reader, *frame, font};
};

struct SdlDummyAudio {
    SdlDummyAudio() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

void moduleSwitches(benchmark::State& state, MusicGlue& glue)
{
    int module = 1;
    glue.playXmTune(module);
    for (auto _ : state) {
        module = module % kModules + 1;
        glue.playXmTune(module);
    }
}

void tuneSwitches(benchmark::State& state, MusicGlue& glue)
{
    int tune = 1;
    glue.selectSidTune(tune);
    for (auto _ : state) {
        tune = tune % kTunes + 1;
        glue.selectSidTune(tune);
    }
}

void BM_ModuleSwitchSdlDummy(benchmark::State& state)
{
    const SdlDummyAudio audio;
    Music music(createSdlQueuedWaveOut("the intro tunes"), createSdlLoopingWaveOut("the reader's music"));
    moduleSwitches(state, music.glue);
}
BENCHMARK(BM_ModuleSwitchSdlDummy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

void BM_TuneSwitchSdlDummy(benchmark::State& state)
{
    const SdlDummyAudio audio;
    Music music(createSdlQueuedWaveOut("the intro tunes"), createSdlLoopingWaveOut("the reader's music"));
    tuneSwitches(state, music.glue);
}
BENCHMARK(BM_TuneSwitchSdlDummy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

void BM_ModuleSwitchHeadless(benchmark::State& state)
{
    VirtualClock clock;
    Music music(createHeadlessQueuedWaveOut(clock), createHeadlessLoopingWaveOut(clock));
    moduleSwitches(state, music.glue);
}
BENCHMARK(BM_ModuleSwitchHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

void BM_TuneSwitchHeadless(benchmark::State& state)
{
    VirtualClock clock;
    Music music(createHeadlessQueuedWaveOut(clock), createHeadlessLoopingWaveOut(clock));
    tuneSwitches(state, music.glue);
}
BENCHMARK(BM_TuneSwitchHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

}  // namespace
}  // namespace quarnex

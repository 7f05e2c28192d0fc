// The reader's whole frame beside a frame memcpy, and a module switch.
#include "app/headless_magazine.h"
#include "app/music.h"
#include "issue/bundle.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace quarnex {
namespace {

struct Reader : HeadlessMagazine {
    Reader() : HeadlessMagazine(shippedIssue())
    {
        magazine.startUp();
        magazine.enterReader();
    }
    ~Reader()
    {
        xm.xmStop();
        xm.xmUnload();
    }
};

void BM_FrameMemcpy(benchmark::State& state)
{
    auto from = std::make_unique<FrameBuffer>();
    auto to = std::make_unique<FrameBuffer>();
    for (auto _ : state) {
        std::memcpy(to->pixels.data(), from->pixels.data(), sizeof(from->pixels));
        benchmark::DoNotOptimize(to->pixels.data());
    }
}
BENCHMARK(BM_FrameMemcpy);

// Scene, scroll bar and pointer of the article shown at start, with module 1 playing.
void BM_ReaderFrame(benchmark::State& state)
{
    Reader reader;
    for (auto _ : state) {
        reader.magazine.stepReaderFrame();
        benchmark::DoNotOptimize(reader.magazine.frame().data());
    }
}
BENCHMARK(BM_ReaderFrame);

// A module button's work: stop, unload, load, pre-render and start the next module.
void BM_ModuleSwitch(benchmark::State& state)
{
    Reader reader;
    ReaderState readerState;
    auto frame = std::make_unique<FrameBuffer>();
    Font font;
    MusicGlue music(reader.sid, reader.xm, shippedIssue(), readerState, *frame, font);
    int module = 1;
    for (auto _ : state) {
        module = module % kModuleCount + 1;
        music.playXmTune(module);
    }
}
BENCHMARK(BM_ModuleSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarnex

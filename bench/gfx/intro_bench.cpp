// One whole intro frame (bands, wave tables, stars, title lines, scroller, backdrop) beside
// the machine's own limit, a memcpy of one frame.
#include "gfx/gfx.h"
#include "tests/gfx/intro_test_support.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace quarnex {
namespace {

void BM_IntroFrame(benchmark::State& state)
{
    auto frame = std::make_unique<FrameBuffer>();
    Random random;
    auto intro = std::make_unique<IntroScreen>(*frame, random);
    intro->loadBigFont(testing::makeSyntheticBigFont().image());
    intro->initStars();
    // A steady 60 Hz: 250 / 60 pixels and 50 / 60 phase units per frame.
    const double introStep = 250.0 / 60;
    double introPhase = 0;
    double now = 0;
    double scrollerPauseUntil = 0;
    for (auto _ : state) {
        intro->drawSineBands(introPhase);
        intro->updateWaveTables(introPhase);
        intro->moveStars(introStep);
        intro->drawStars();
        intro->drawIntroLines(testing::kTestIntroLines);
        intro->updateScroller(testing::kTestScrollText, introStep, now, scrollerPauseUntil);
        intro->drawScroller(testing::kTestScrollText);
        intro->clearIntroBackground();
        benchmark::DoNotOptimize(frame->pixels.data());
        benchmark::ClobberMemory();
        introPhase += 50.0 / 60;
        now += 1.0 / 60;
    }
}
BENCHMARK(BM_IntroFrame);

void BM_FrameMemcpy(benchmark::State& state)
{
    auto source = std::make_unique<FrameBuffer>();
    auto target = std::make_unique<FrameBuffer>();
    source->pixels.fill(0x102030);
    for (auto _ : state) {
        std::memcpy(target->pixels.data(), source->pixels.data(), sizeof(target->pixels));
        benchmark::DoNotOptimize(target->pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameMemcpy);

}  // namespace
}  // namespace quarnex

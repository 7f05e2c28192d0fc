// Frame primitives of every reader frame beside a frame memcpy.
#include "gfx/gfx.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace quarnex {
namespace {

// Times drawing primitives, with a memcpy of one frame's pixels as the yardstick for their cost.
// Buffers are made once, before each timed loop, so allocation stays out of the figures, and
// DoNotOptimize on the target pixels keeps the compiler from dropping writes that nothing reads.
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

void BM_CopySkinBackground(benchmark::State& state)
{
    auto skins = std::make_unique<Skins>();
    auto frame = std::make_unique<FrameBuffer>();
    for (auto _ : state) {
        copySkinBackground(*frame, *skins, 1);
        benchmark::DoNotOptimize(frame->pixels.data());
    }
}
BENCHMARK(BM_CopySkinBackground);

// The size of a menu row's hover band.
void BM_BlendBox245x10(benchmark::State& state)
{
    auto frame = std::make_unique<FrameBuffer>();
    for (auto _ : state) {
        // The frame is not reset between iterations, so each blend works on the result of the
        // last.
        blendBox(*frame, 148, 61, 245, 10, 60, {100, 100, 100});
        benchmark::DoNotOptimize(frame->pixels.data());
    }
}
BENCHMARK(BM_BlendBox245x10);

}  // namespace
}  // namespace quarnex

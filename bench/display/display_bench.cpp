// Converting one 800 x 600 frame row by row with each converter, beside a plain copy of
// the frame (the machine's limit), and hashing a frame as the headless display does.
#include "display/display.h"
#include "display/row_converters.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace quarnex {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

const std::vector<uint32_t>& frame()
{
    static const std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> p(kWidth * kHeight);
        std::mt19937 random(1);
        for (uint32_t& v : p)
            v = random() & 0xFFFFFF;
        return p;
    }();
    return pixels;
}

void BM_FrameMemcpy(benchmark::State& state)
{
    std::vector<uint32_t> destination(kWidth * kHeight);
    for (auto _ : state) {
        std::memcpy(destination.data(), frame().data(), destination.size() * 4);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_FrameMemcpy);

void BM_ConvertFrame(benchmark::State& state, RowConverter converter, int bytesPerPixel)
{
    // Rows padded like a texture's pitch.
    const int pitch = kWidth * bytesPerPixel + 64;
    std::vector<unsigned char> destination(static_cast<size_t>(pitch) * kHeight);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y)
            converter(frame().data() + y * kWidth, destination.data() + static_cast<size_t>(y) * pitch, kWidth);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK_CAPTURE(BM_ConvertFrame, copy32, copyRow32, 4);
BENCHMARK_CAPTURE(BM_ConvertFrame, swap32, swapRow32, 4);
BENCHMARK_CAPTURE(BM_ConvertFrame, bgr24, convertRowBgr24, 3);
BENCHMARK_CAPTURE(BM_ConvertFrame, rgb24, convertRowRgb24, 3);
BENCHMARK_CAPTURE(BM_ConvertFrame, rgb565, convertRow565, 2);
BENCHMARK_CAPTURE(BM_ConvertFrame, bgr565, convertRow565Swapped, 2);
BENCHMARK_CAPTURE(BM_ConvertFrame, rgb555, convertRow555, 2);
BENCHMARK_CAPTURE(BM_ConvertFrame, bgr555, convertRow555Swapped, 2);

void BM_HashFrame(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(hashFrame(frame().data(), kWidth, kHeight));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_HashFrame);

}  // namespace
}  // namespace quarnex

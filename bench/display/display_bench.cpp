// Converting one 800 x 600 frame row by row with each converter, beside a plain copy of
// the frame (the machine's limit), and hashing a frame as the headless display does.
#include "display/frame_output.h"
#include "display/frame_scaler.h"
#include "display/row_converters.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace quarnex {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Source picture shared by the benchmarks: built on the first call and kept, so later calls only
// return it.
const std::vector<uint32_t>& frame()
{
    static const std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> p(kWidth * kHeight);
        // The fixed seed repeats the same pixels on every run, which keeps runs comparable; the
        // mask below leaves the top byte of each pixel zero.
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
        // Together these two make the compiler treat the copied pixels as used, so it cannot drop
        // the copy as dead work.
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    // An item is a pixel, 800 * 600 = 480000 per iteration, or 1920000 bytes.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_FrameMemcpy);

// bytesPerPixel has to match what the converter writes, since it alone sizes the rows: too small a
// value would let a row run into the next and the last one past the buffer.
void BM_ConvertFrame(benchmark::State& state, RowConverter converter, int bytesPerPixel)
{
    // Rows padded like a texture's pitch.
    const int pitch = kWidth * bytesPerPixel + 64;
    // At 3 bytes a pixel the pitch is 800 * 3 + 64 = 2464, giving 1478400 bytes for 600 rows.
    std::vector<unsigned char> destination(static_cast<size_t>(pitch) * kHeight);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y)
            converter(frame().data() + y * kWidth, destination.data() + static_cast<size_t>(y) * pitch, kWidth);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    // Counts the 4-byte source pixels whatever the output format, so the byte rate compares
    // directly with BM_FrameMemcpy.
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

// The screens of the present paths' check: 1080p and 4K.
constexpr int kScreens[][2] = {{1920, 1080}, {3840, 2160}};

// Copying a screen's worth of scaled picture (the layout's rectangle): the machine's limit
// for scaling into it.
void BM_ScaledMemcpy(benchmark::State& state)
{
    // Sized by the kSharp layout, so the sharp case of BM_ScaleFrame on the same screen is its
    // direct counterpart.
    const FrameLayout layout = layoutFrame(ScaleMode::kSharp, int(state.range(0)), int(state.range(1)), kWidth, kHeight);
    const size_t pixels = size_t(layout.width) * size_t(layout.height);
    std::vector<uint32_t> source(pixels, 0x123456), destination(pixels);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), pixels * 4);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    // Items are pixels of the scaled picture, not of the 800 x 600 source; BM_ScaleFrame counts
    // the same way.
    state.SetItemsProcessed(state.iterations() * int64_t(pixels));
}
BENCHMARK(BM_ScaledMemcpy)->Args({kScreens[0][0], kScreens[0][1]})->Args({kScreens[1][0], kScreens[1][1]});

// Scaling one frame onto a screen in software (the CPU present paths), by mode.
void BM_ScaleFrame(benchmark::State& state, ScaleMode mode)
{
    const FrameLayout layout = layoutFrame(mode, int(state.range(0)), int(state.range(1)), kWidth, kHeight);
    // Exactly the layout's rectangle with no row padding; scale gets the layout but no separate
    // pitch.
    std::vector<uint32_t> destination(size_t(layout.width) * size_t(layout.height));
    // Made once outside the loop, so its construction is not timed.
    FrameScaler scaler;
    for (auto _ : state) {
        scaler.scale(frame().data(), kWidth, kHeight, layout, destination.data());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(destination.size()));
}
BENCHMARK_CAPTURE(BM_ScaleFrame, sharp, ScaleMode::kSharp)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleFrame, integer, ScaleMode::kInteger)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleFrame, nearest, ScaleMode::kNearest)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleFrame, smooth, ScaleMode::kSmooth)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

void BM_HashFrame(benchmark::State& state)
{
    // Hashing only reads the frame, so keeping the result alive is enough and no memory clobber
    // follows.
    for (auto _ : state)
        benchmark::DoNotOptimize(hashFrame(frame().data(), kWidth, kHeight));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_HashFrame);

}  // namespace
}  // namespace quarnex

// Reducing a full 8K frame as a live resize does: straight from the picture, and from the
// halved copies a PictureScaler keeps. Read the two side by side, as a ratio.
#include "PictureScaler.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace clipview {
namespace {

// Opaque noise, with a translucent band so the premultiplying path is paid for too.
const PixelBuffer& Frame8K()
{
    static const PixelBuffer frame = [] {
        PixelBuffer picture(7680, 4320);
        std::uint32_t noise = 1;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                noise = noise * 1664525 + 1013904223;
                picture.Row(y)[x] = (y < 400 ? 0x80000000u : 0xFF000000u) | noise >> 8;
            }
        return picture;
    }();
    return frame;
}

void Direct(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ScalePicture(Frame8K(), int(state.range(0)), int(state.range(1))));
}

void FromPyramid(benchmark::State& state)
{
    const PictureScaler scaler(Frame8K());
    for (auto _ : state)
        benchmark::DoNotOptimize(scaler.Scale(int(state.range(0)), int(state.range(1))));
}

void BuildPyramid(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureScaler(Frame8K()));
}

BENCHMARK(Direct)->Args({700, 394})->Args({1400, 788})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FromPyramid)->Args({700, 394})->Args({1400, 788})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BuildPyramid)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace clipview

// SPDX-License-Identifier: MIT
// Reducing a full 8K frame as a live resize does: straight from the picture, and from the
// full-HD screen's halved copy a held picture keeps. Read the two side by side, as a ratio.
#include "ColumnPass.h"
#include "Halving.h"
#include "HeldPicture.h"
#include "ScalePicture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace clipview {
namespace {

// Opaque noise, with a translucent band so the premultiplying path is paid for too.
PixelBuffer MakeFrame8K()
{
    PixelBuffer picture(7680, 4320);
    std::uint32_t noise = 1;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            noise = noise * 1664525 + 1013904223;
            picture.Row(y)[x] = (y < 400 ? 0x80000000u : 0xFF000000u) | noise >> 8;
        }
    return picture;
}

const PixelBuffer& Frame8K()
{
    static const PixelBuffer frame = MakeFrame8K();
    return frame;
}

// The floor: one read of every pixel, what any reduction of the whole frame costs at least.
void ReadFrame(benchmark::State& state)
{
    const PixelBuffer& frame = Frame8K();
    for (auto _ : state) {
        std::uint32_t any = 0;
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                any |= frame.Row(y)[x];
        benchmark::DoNotOptimize(any);
    }
}

// What every result pays before a pixel is computed: a fresh buffer, each page touched once.
void FillTarget(benchmark::State& state)
{
    for (auto _ : state) {
        PixelBuffer target(int(state.range(0)), int(state.range(1)));
        std::fill(target.Data(), target.Data() + std::size_t(target.Width()) * target.Height(), 0xFF000000u);
        benchmark::DoNotOptimize(target.Data());
    }
}

void Direct(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ScalePicture(Frame8K(), int(state.range(0)), int(state.range(1))));
}

// A full HD picture on a 4K screen: every source row is repeated, every pixel doubled.
void Enlarge(benchmark::State& state)
{
    PixelBuffer picture(1920, 1080);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.Row(y)[x] = Frame8K().Row(y)[x];
    for (auto _ : state)
        benchmark::DoNotOptimize(ScalePicture(picture, 3840, 2160));
}

// A repaint in a live resize on a full-HD screen: the copy exists and the last result's memory
// comes back.
void FromScreenCopy(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    HeldPicture picture(MakeFrame8K());
    picture.PrepareForResizing(1920, 1080);
    PixelBuffer last = picture.Scaled(width, height);
    for (auto _ : state) {
        last = picture.Scaled(width, height, std::move(last));
        benchmark::DoNotOptimize(last.Data());
    }
}

// The copy a screen needs, made in one pass over the frame: at a half, a quarter.
void MakeScreenCopy(benchmark::State& state)
{
    const int level = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(HalvedCopy(Frame8K(), level));
}

// One row of a full-HD copy weighed to 1400 columns in each instruction set, the scaler's
// costliest step in a live resize.
void WeighRow(benchmark::State& state)
{
    const auto lanes = static_cast<RowLanes>(state.range(0));
    if (lanes == RowLanes::Sse41 && ProcessorRowLanes() != RowLanes::Sse41) {
        state.SkipWithError("this processor has no SSE4.1");
        return;
    }
    const AxisWeights columns(1920, 1400);
    std::vector<std::uint32_t> totals(4 * 1920);
    for (std::size_t i = 0; i < totals.size(); ++i)
        totals[i] = std::uint32_t(i * 2654435761u >> 24) * 3;
    std::vector<std::uint32_t> row(1400);
    for (auto _ : state) {
        WeighColumns(totals.data(), columns, std::uint32_t(columns.Denominator()) * 3, row.data(), lanes);
        benchmark::DoNotOptimize(row.data());
    }
}

// Both cores work, so the time that matters is the wall clock; process time shows the total.
void Measure(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

BENCHMARK(ReadFrame)->Apply(Measure);
BENCHMARK(FillTarget)->Args({700, 394})->Args({1400, 788})->Apply(Measure);
BENCHMARK(Direct)->Args({700, 394})->Args({1400, 788})->Apply(Measure);
BENCHMARK(Enlarge)->Apply(Measure);
BENCHMARK(FromScreenCopy)->Args({700, 394})->Args({1136, 639})->Args({1400, 788})->Args({1920, 1080})->Apply(Measure);
BENCHMARK(MakeScreenCopy)->Arg(1)->Arg(2)->Apply(Measure);
BENCHMARK(WeighRow)
    ->Arg(int(RowLanes::Sse2))
    ->Arg(int(RowLanes::Sse41))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
} // namespace clipview

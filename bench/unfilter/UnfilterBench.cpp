// SPDX-License-Identifier: MIT
// Unfiltering eight rows of an 8K picture as libpng filtered them, for each filter, pixel size
// and kind of picture: the fast path's rows beside the byte-by-byte code it replaced (Up's was in
// SSE2 already), to be read as ratios, Paeth's in SSE4.1 too where the processor has it. Each run
// first copies the filtered rows back; Copy times that alone.
#include "PictureRows.h"
#include "PngInflate.h"
#include "PngRows.h"
#include "PngWriter.h"
#include "UnfilterReference.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using bench::PictureKind;
using Bytes = std::vector<std::uint8_t>;
using UnfilterFunction = bool (*)(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel);

constexpr int kWidth = 7680;
constexpr int kHeight = 4320;
constexpr int kRows = 8;

// The rows as inflated from the picture's data: each its filter type, then its bytes.
struct FilteredRows {
    int bytesPerPixel = 0;
    Bytes bytes;
};

// Rows from the middle of the picture, opaque when they carry alpha, as screens and photos are.
FilteredRows Filtered(PictureKind kind, int bytesPerPixel, int filter)
{
    bench::PictureRows picture(kind, kWidth, kHeight);
    PngFixture fixture{.width = kWidth, .height = kRows,
                       .colorType = bytesPerPixel == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                       .compressionLevel = 1, .filters = filter};
    const Bytes png = WritePng(fixture, [&](int y, std::uint8_t* row) {
        const std::vector<std::uint8_t>& rgb = picture.Row(kHeight / 2 + y);
        for (int x = 0; x < kWidth; ++x) {
            std::memcpy(row + x * bytesPerPixel, &rgb[std::size_t(x) * 3], 3);
            if (bytesPerPixel == 4)
                row[x * 4 + 3] = 0xFF;
        }
    });
    const bench::InflatedPng inflated = bench::InflatePng(png);
    return {bytesPerPixel, Bytes(inflated.rows.Data(), inflated.rows.Data() + inflated.rows.Size())};
}

void Unfilter(benchmark::State& state, const FilteredRows& rows, UnfilterFunction unfilter)
{
    const std::size_t stride = 1 + std::size_t(kWidth) * std::size_t(rows.bytesPerPixel);
    const Bytes zeros(stride);
    Bytes work(rows.bytes.size());
    for (auto _ : state) {
        std::memcpy(work.data(), rows.bytes.data(), work.size());
        const std::uint8_t* above = zeros.data();
        for (int y = 0; y < kRows; ++y) {
            std::uint8_t* row = work.data() + std::size_t(y) * stride;
            benchmark::DoNotOptimize(unfilter(row, above, kWidth, rows.bytesPerPixel));
            above = row + 1;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kWidth * kRows);
}

void Copy(benchmark::State& state, const FilteredRows& rows)
{
    Bytes work(rows.bytes.size());
    for (auto _ : state) {
        std::memcpy(work.data(), rows.bytes.data(), work.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kWidth * kRows);
}

bool UnfilterSse2(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel)
{
    return clipview::UnfilterRow(row, above, width, bytesPerPixel, clipview::RowLanes::Sse2);
}

bool UnfilterSse41(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel)
{
    return clipview::UnfilterRow(row, above, width, bytesPerPixel, clipview::RowLanes::Sse41);
}

struct Filter {
    const char* name;
    int flag;
};

bool RegisterAll()
{
    for (int bytesPerPixel : {3, 4}) {
        const std::string pixels = bytesPerPixel == 3 ? "rgb" : "rgba";
        benchmark::RegisterBenchmark(("Copy/" + pixels).c_str(), Copy, Filtered(PictureKind::Photo, bytesPerPixel, PNG_FILTER_NONE));
        for (const Filter filter : {Filter{"Sub", PNG_FILTER_SUB}, Filter{"Up", PNG_FILTER_UP},
                                    Filter{"Average", PNG_FILTER_AVG}, Filter{"Paeth", PNG_FILTER_PAETH}})
            for (const auto& [kind, kindName] : {std::pair{PictureKind::Screenshot, "screenshot"}, std::pair{PictureKind::Photo, "photo"}}) {
                const FilteredRows rows = Filtered(kind, bytesPerPixel, filter.flag);
                const std::string name = std::string(filter.name) + "/" + pixels + "/" + kindName;
                benchmark::RegisterBenchmark((name + "/bytes").c_str(), Unfilter, rows, UnfilterRowByteByByte);
                benchmark::RegisterBenchmark((name + "/sse2").c_str(), Unfilter, rows, UnfilterSse2);
                if (filter.flag == PNG_FILTER_PAETH && clipview::ProcessorRowLanes() == clipview::RowLanes::Sse41)
                    benchmark::RegisterBenchmark((name + "/sse4.1").c_str(), Unfilter, rows, UnfilterSse41);
            }
    }
    return true;
}

const bool registered = RegisterAll();

} // namespace

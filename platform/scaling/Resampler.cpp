// SPDX-License-Identifier: MIT
// Separable area averaging and pixel repetition in exact integers.
#include "Resampler.h"

#include "ColumnPass.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>
#include <vector>

namespace clipview {

namespace {

// Enlarging both axes, or keeping them, leaves nothing to weigh: each output pixel is one
// premultiplied source pixel, packed from its channel totals.
void PickColumns(const std::uint32_t* totals, const AxisWeights& columns, std::uint32_t* target)
{
    for (int i = 0; i < columns.TargetSize(); ++i)
        target[i] = PackChannels(_mm_loadu_si128(reinterpret_cast<const __m128i*>(totals + 4 * columns.First(i))));
}

} // namespace

Resampler::Resampler(const PixelBuffer& source, int width, int height)
    : source_(source), columns_(source.Width(), width), rows_(source.Height(), height)
{
}

// The program has one thread, the user-interface thread; scaling runs on it like everything else.
PixelBuffer Resampler::Run(PixelBuffer reuse) const
{
    PixelBuffer target = PixelBuffer::Reshaped(std::move(reuse), columns_.TargetSize(), rows_.TargetSize(),
                                                     PixelFormat::Argb32Premultiplied);
    if (target.Width() == source_.Width() && target.Height() == source_.Height())
        CopyRows(target);
    else
        RunRows(target, 0, target.Height());
    return target;
}

// The same size weighs nothing: a window the size of a halved copy shows that copy as it is.
void Resampler::CopyRows(PixelBuffer& target) const
{
    HeldRows reader(source_);
    const SourceAlpha alpha = reader.Alpha();
    for (int y = 0; y < target.Height(); ++y) {
        const std::uint32_t* row = reader.Read(y, 0);
        if (alpha == SourceAlpha::Premultiplied)
            std::memcpy(target.Row(y), row, sizeof(std::uint32_t) * std::size_t(target.Width()));
        else
            PremultiplyRow(row, target.Row(y), target.Width());
    }
}

// Enlarged rows repeat whole rows of output, which are copied rather than computed again.
void Resampler::RunRows(PixelBuffer& target, int begin, int end) const
{
    const auto divisor = static_cast<std::uint32_t>(columns_.Denominator()) * rows_.Denominator();
    std::vector<std::uint32_t> totals(4 * std::size_t(source_.Width()));
    HeldRows reader(source_);
    for (int y = begin; y < end; ++y) {
        if (y > begin && rows_.Repeats(y)) {
            std::memcpy(target.Row(y), target.Row(y - 1), sizeof(std::uint32_t) * target.Width());
            continue;
        }
        AddRows(reader, y, totals.data());
        if (columns_.Denominator() == 1 && rows_.Denominator() == 1)
            PickColumns(totals.data(), columns_, target.Row(y));
        else
            WeighColumns(totals.data(), columns_, divisor, target.Row(y));
    }
}

// Sums the source rows under output row y, two at a time; a last row left alone is paired
// with itself at weight zero.
void Resampler::AddRows(HeldRows& reader, int y, std::uint32_t* totals) const
{
    const SourceAlpha alpha = reader.Alpha();
    const std::int16_t* weights = rows_.Weights(y);
    const int count = rows_.Count(y);
    for (int k = 0; k < count; k += 2) {
        const int upper = rows_.First(y) + k;
        const bool paired = k + 1 < count;
        // The upper row first: it may be the row the last output row read below, still held.
        const std::uint32_t* upperRow = reader.Read(upper, 0);
        const std::uint32_t* lowerRow = reader.Read(paired ? upper + 1 : upper, 1);
        AddWeightedRows(upperRow, lowerRow, weights[k], paired ? weights[k + 1] : 0, alpha,
                        k == 0 ? Totals::Start : Totals::Add, totals, source_.Width());
    }
}

} // namespace clipview

// SPDX-License-Identifier: MIT
// Separable area averaging and pixel repetition in exact integers.
#include "Resampler.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>
#include <vector>

namespace clipview {

namespace {

// Rounded division by a fixed divisor of sums below 2^30, as a multiply and a shift: with
// l = ceil(log2 d) and m = ceil(2^(31 + l) / d), (x * m) >> (31 + l) is floor(x / d) for every
// x below 2^31, and m stays below 2^32, so SSE2 divides four 32-bit sums with two multiplies.
class RoundedDivider {
public:
    explicit RoundedDivider(std::uint32_t divisor)
    {
        int log = 0;
        while ((std::uint64_t{1} << log) < divisor)
            ++log;
        const std::uint64_t multiplier = ((std::uint64_t{1} << (31 + log)) + divisor - 1) / divisor;
        half_ = _mm_set1_epi32(int(divisor / 2));
        multiplier_ = _mm_set1_epi32(int(std::uint32_t(multiplier)));
        shift_ = _mm_cvtsi32_si128(31 + log);
    }

    // Four rounded quotients of four sums.
    __m128i operator()(__m128i sums) const
    {
        const __m128i rounded = _mm_add_epi32(sums, half_);
        const __m128i even = _mm_srl_epi64(_mm_mul_epu32(rounded, multiplier_), shift_);
        const __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(rounded, 32), multiplier_), shift_);
        return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
    }

private:
    __m128i half_;
    __m128i multiplier_;
    __m128i shift_;
};

// Weighs each output's footprint of one row of channel totals and writes the rounded average.
// Every weighted sum stays below 2^31, so 32-bit lanes hold it. SSE2 multiplies 32-bit lanes
// only in pairs, so even and odd channels are weighed apart.
void WeighColumns(const std::uint32_t* totals, const AxisWeights& columns, const RoundedDivider& divide,
                  std::uint32_t* target)
{
    for (int i = 0; i < columns.TargetSize(); ++i) {
        const auto* pixels = reinterpret_cast<const __m128i*>(totals + 4 * columns.First(i));
        const std::int16_t* weights = columns.Weights(i);
        __m128i even = _mm_setzero_si128();
        __m128i odd = _mm_setzero_si128();
        for (int k = 0; k < columns.Count(i); ++k) {
            const __m128i pixel = _mm_loadu_si128(pixels + k);
            const __m128i weight = _mm_set1_epi32(weights[k]);
            even = _mm_add_epi32(even, _mm_mul_epu32(pixel, weight));
            odd = _mm_add_epi32(odd, _mm_mul_epu32(_mm_srli_epi64(pixel, 32), weight));
        }
        target[i] = PackChannels(divide(_mm_or_si128(even, _mm_slli_epi64(odd, 32))));
    }
}

// Enlarging both axes, or keeping them, leaves nothing to weigh: each output pixel is one
// premultiplied source pixel, packed from its channel totals.
void PickColumns(const std::uint32_t* totals, const AxisWeights& columns, std::uint32_t* target)
{
    for (int i = 0; i < columns.TargetSize(); ++i)
        target[i] = PackChannels(_mm_loadu_si128(reinterpret_cast<const __m128i*>(totals + 4 * columns.First(i))));
}

} // namespace

Resampler::Resampler(const PixelBuffer& source, SourceAlpha alpha, int width, int height)
    : source_(source), alpha_(alpha), columns_(source.Width(), width), rows_(source.Height(), height)
{
}

// The program has one thread, the user-interface thread; scaling runs on it like everything else.
PixelBuffer Resampler::Run(PixelBuffer reuse) const
{
    PixelBuffer target = PixelBuffer::Reshaped(std::move(reuse), columns_.TargetSize(), rows_.TargetSize());
    RunRows(target, 0, target.Height());
    return target;
}

// Enlarged rows repeat whole rows of output, which are copied rather than computed again.
void Resampler::RunRows(PixelBuffer& target, int begin, int end) const
{
    const RoundedDivider divide(static_cast<std::uint32_t>(columns_.Denominator()) * rows_.Denominator());
    std::vector<std::uint32_t> totals(4 * std::size_t(source_.Width()));
    RowReader reader(source_);
    for (int y = begin; y < end; ++y) {
        if (y > begin && rows_.Repeats(y)) {
            std::memcpy(target.Row(y), target.Row(y - 1), sizeof(std::uint32_t) * target.Width());
            continue;
        }
        AddRows(reader, y, totals.data());
        if (columns_.Denominator() == 1 && rows_.Denominator() == 1)
            PickColumns(totals.data(), columns_, target.Row(y));
        else
            WeighColumns(totals.data(), columns_, divide, target.Row(y));
    }
}

// Sums the source rows under output row y, two at a time; a last row left alone is paired
// with itself at weight zero.
void Resampler::AddRows(RowReader& reader, int y, std::uint32_t* totals) const
{
    const SourceAlpha alpha = reader.Alpha(alpha_);
    const std::int16_t* weights = rows_.Weights(y);
    const int count = rows_.Count(y);
    for (int k = 0; k < count; k += 2) {
        const int upper = rows_.First(y) + k;
        const bool paired = k + 1 < count;
        AddWeightedRows(reader.Read(upper, 0), paired ? reader.Read(upper + 1, 1) : reader.Read(upper, 1),
                        weights[k], paired ? weights[k + 1] : 0, alpha, k == 0 ? Totals::Start : Totals::Add, totals,
                        source_.Width());
    }
}

} // namespace clipview

// Separable area averaging and pixel repetition in exact integers.
#include "Resampler.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>
#include <vector>

namespace clipview {

namespace {

// Rounded division by a fixed divisor of sums below 2^31, as a multiply and a shift: with
// l = ceil(log2 d) and m = ceil(2^(31 + l) / d), (x * m) >> (31 + l) is floor(x / d) for every
// such x, and x * m stays below 2^63.
class RoundedDivider {
public:
    explicit RoundedDivider(std::uint32_t divisor) : half_(divisor / 2)
    {
        while ((std::uint64_t{1} << shift_) < divisor)
            ++shift_;
        shift_ += 31;
        multiplier_ = ((std::uint64_t{1} << shift_) + divisor - 1) / divisor;
    }
    std::uint32_t operator()(std::uint64_t sum) const
    {
        return static_cast<std::uint32_t>(((sum + half_) * multiplier_) >> shift_);
    }

private:
    std::uint32_t half_;
    int shift_ = 0;
    std::uint64_t multiplier_ = 0;
};

// Weighs each output's footprint of one row of channel totals and writes the rounded average.
// SSE2 multiplies 32-bit lanes only in pairs, so even and odd channels are summed apart.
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
            even = _mm_add_epi64(even, _mm_mul_epu32(pixel, weight));
            odd = _mm_add_epi64(odd, _mm_mul_epu32(_mm_srli_epi64(pixel, 32), weight));
        }
        std::uint64_t sums[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), _mm_unpacklo_epi64(even, odd));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 2), _mm_unpackhi_epi64(even, odd));
        target[i] = divide(sums[0]) | divide(sums[1]) << 8 | divide(sums[2]) << 16 | divide(sums[3]) << 24;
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

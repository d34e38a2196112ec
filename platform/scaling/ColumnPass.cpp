// SPDX-License-Identifier: MIT
// SSE2 multiplies 32-bit lanes only in pairs, so each weight costs two multiplies and a shuffle;
// SSE4.1 multiplies all four channels at once, which halves the pass where the processor has it.
#include "ColumnPass.h"

#include "RowKernels.h"

#include <smmintrin.h>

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

// Even and odd channels are weighed apart. A tap count known when compiled unrolls the taps,
// so no output waits on a branch its neighbours' differing counts make unpredictable.
template <int kTaps>
void WeighSse2(const std::uint32_t* totals, const AxisWeights& columns, const RoundedDivider& divide,
               std::uint32_t* target)
{
    const int taps = kTaps > 0 ? kTaps : columns.Taps();
    for (int i = 0; i < columns.TargetSize(); ++i) {
        const auto* pixels = reinterpret_cast<const __m128i*>(totals + 4 * columns.TapsFirst(i));
        const std::int32_t* weights = columns.TapWeights(i);
        __m128i even = _mm_setzero_si128();
        __m128i odd = _mm_setzero_si128();
        for (int k = 0; k < taps; ++k) {
            const __m128i pixel = _mm_loadu_si128(pixels + k);
            const __m128i weight = _mm_set1_epi32(weights[k]);
            even = _mm_add_epi32(even, _mm_mul_epu32(pixel, weight));
            odd = _mm_add_epi32(odd, _mm_mul_epu32(_mm_srli_epi64(pixel, 32), weight));
        }
        target[i] = PackChannels(divide(_mm_or_si128(even, _mm_slli_epi64(odd, 32))));
    }
}

// Built for SSE4.1 alone, so the rest of the program still runs on any x86-64 processor.
template <int kTaps>
__attribute__((target("sse4.1"))) void WeighSse41(const std::uint32_t* totals, const AxisWeights& columns,
                                                  const RoundedDivider& divide, std::uint32_t* target)
{
    const int taps = kTaps > 0 ? kTaps : columns.Taps();
    for (int i = 0; i < columns.TargetSize(); ++i) {
        const auto* pixels = reinterpret_cast<const __m128i*>(totals + 4 * columns.TapsFirst(i));
        const std::int32_t* weights = columns.TapWeights(i);
        __m128i sums = _mm_setzero_si128();
        for (int k = 0; k < taps; ++k)
            sums = _mm_add_epi32(sums, _mm_mullo_epi32(_mm_loadu_si128(pixels + k), _mm_set1_epi32(weights[k])));
        target[i] = PackChannels(divide(sums));
    }
}

template <int kTaps>
void WeighTaps(const std::uint32_t* totals, const AxisWeights& columns, const RoundedDivider& divide,
               std::uint32_t* target, RowLanes lanes)
{
    if (lanes == RowLanes::Sse41)
        WeighSse41<kTaps>(totals, columns, divide, target);
    else
        WeighSse2<kTaps>(totals, columns, divide, target);
}

} // namespace

void WeighColumns(const std::uint32_t* totals, const AxisWeights& columns, std::uint32_t divisor,
                  std::uint32_t* target)
{
    WeighColumns(totals, columns, divisor, target, ProcessorRowLanes());
}

void WeighColumns(const std::uint32_t* totals, const AxisWeights& columns, std::uint32_t divisor,
                  std::uint32_t* target, RowLanes lanes)
{
    const RoundedDivider divide(divisor);
    // A reduction under three to one, as every view made from a halved copy is, takes at most
    // four taps; larger ones loop.
    switch (columns.Taps()) {
    case 1: return WeighTaps<1>(totals, columns, divide, target, lanes);
    case 2: return WeighTaps<2>(totals, columns, divide, target, lanes);
    case 3: return WeighTaps<3>(totals, columns, divide, target, lanes);
    case 4: return WeighTaps<4>(totals, columns, divide, target, lanes);
    default: return WeighTaps<0>(totals, columns, divide, target, lanes);
    }
}

} // namespace clipview

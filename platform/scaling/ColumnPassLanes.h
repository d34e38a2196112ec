// SPDX-License-Identifier: MIT
// The column pass for the instruction set a file compiles it with: the division and the walk over
// the output pixels are the same in each, only the weighing of one pixel's taps differs.
#pragma once

#include "AxisWeights.h"
#include "RowKernels.h"

#include <cstdint>
#include <emmintrin.h>

namespace clipview {

// Internal to each file that includes it, as each compiles it for its own instruction set and
// the linker must not pick one file's copy for the other.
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

// A tap count known when compiled unrolls the taps, so no output waits on a branch its
// neighbours' differing counts make unpredictable. Lanes gives Weigh(pixels, weights, taps):
// the four channel sums of taps pixels, each times its weight.
template <class Lanes, int kTaps>
void WeighTaps(const std::uint32_t* totals, const AxisWeights& columns, const RoundedDivider& divide,
               std::uint32_t* target)
{
    const int taps = kTaps > 0 ? kTaps : columns.Taps();
    for (int i = 0; i < columns.TargetSize(); ++i) {
        const auto* pixels = reinterpret_cast<const __m128i*>(totals + 4 * columns.TapsFirst(i));
        target[i] = PackChannels(divide(Lanes::Weigh(pixels, columns.TapWeights(i), taps)));
    }
}

template <class Lanes>
void WeighEachColumn(const std::uint32_t* totals, const AxisWeights& columns, std::uint32_t divisor,
                     std::uint32_t* target)
{
    const RoundedDivider divide(divisor);
    // A reduction under three to one, as every view made from a halved copy is, takes at most
    // four taps; larger ones loop.
    switch (columns.Taps()) {
    case 1: return WeighTaps<Lanes, 1>(totals, columns, divide, target);
    case 2: return WeighTaps<Lanes, 2>(totals, columns, divide, target);
    case 3: return WeighTaps<Lanes, 3>(totals, columns, divide, target);
    case 4: return WeighTaps<Lanes, 4>(totals, columns, divide, target);
    default: return WeighTaps<Lanes, 0>(totals, columns, divide, target);
    }
}

} // namespace

} // namespace clipview

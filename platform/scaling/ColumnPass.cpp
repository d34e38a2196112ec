// SPDX-License-Identifier: MIT
// SSE2 multiplies 32-bit lanes only in pairs, so each weight costs two multiplies and a shuffle;
// SSE4.1 multiplies all four channels at once, which halves the pass where the processor has it.
#include "ColumnPass.h"

#include "ColumnPassLanes.h"
#include "ColumnPassSse41.h"

#include <emmintrin.h>

namespace clipview {

namespace {

// Even and odd channels are weighed apart.
struct Sse2Lanes {
    static __m128i Weigh(const __m128i* pixels, const std::int32_t* weights, int taps)
    {
        __m128i even = _mm_setzero_si128();
        __m128i odd = _mm_setzero_si128();
        for (int k = 0; k < taps; ++k) {
            const __m128i pixel = _mm_loadu_si128(pixels + k);
            const __m128i weight = _mm_set1_epi32(weights[k]);
            even = _mm_add_epi32(even, _mm_mul_epu32(pixel, weight));
            odd = _mm_add_epi32(odd, _mm_mul_epu32(_mm_srli_epi64(pixel, 32), weight));
        }
        return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
    }
};

} // namespace

void WeighColumns(const std::uint32_t* totals, const AxisWeights& columns, std::uint32_t divisor,
                  std::uint32_t* target)
{
    WeighColumns(totals, columns, divisor, target, ProcessorRowLanes());
}

void WeighColumns(const std::uint32_t* totals, const AxisWeights& columns, std::uint32_t divisor,
                  std::uint32_t* target, RowLanes lanes)
{
    if (lanes == RowLanes::Sse41)
        WeighColumnsSse41(totals, columns, divisor, target);
    else
        WeighEachColumn<Sse2Lanes>(totals, columns, divisor, target);
}

} // namespace clipview

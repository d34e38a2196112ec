// SPDX-License-Identifier: MIT
// SSE4.1 multiplies all four channels at once, which halves the pass next to SSE2. This file
// alone is compiled for SSE4.1, and called only where the processor has it.
#include "ColumnPassSse41.h"

#include "ColumnPassLanes.h"

#include <smmintrin.h>

namespace clipview {

namespace {

struct Sse41Lanes {
    static __m128i Weigh(const __m128i* pixels, const std::int32_t* weights, int taps)
    {
        __m128i sums = _mm_setzero_si128();
        for (int k = 0; k < taps; ++k)
            sums = _mm_add_epi32(sums, _mm_mullo_epi32(_mm_loadu_si128(pixels + k), _mm_set1_epi32(weights[k])));
        return sums;
    }
};

} // namespace

void WeighColumnsSse41(const std::uint32_t* totals, const AxisWeights& columns, std::uint32_t divisor,
                       std::uint32_t* target)
{
    WeighEachColumn<Sse41Lanes>(totals, columns, divisor, target);
}

} // namespace clipview

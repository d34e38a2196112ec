// SPDX-License-Identifier: MIT
// The Paeth filter undone with SSE4.1: pabsw and pblendvb do in one instruction what takes SSE2
// two or three, on each pixel's chain of dependent instructions. This file alone is compiled for
// SSE4.1, and called only where the processor has it.
#include "PngPaethSse41.h"

#include "PngPaeth.h"

#include <smmintrin.h>

namespace clipview {

namespace {

struct Sse41Lanes {
    static __m128i Abs16(__m128i value) { return _mm_abs_epi16(value); }
    static __m128i Select(__m128i mask, __m128i ifTrue, __m128i ifFalse) { return _mm_blendv_epi8(ifFalse, ifTrue, mask); }
};

} // namespace

void UnfilterPaethSse41(std::uint8_t* samples, const std::uint8_t* above, std::size_t size, int bytesPerPixel)
{
    if (bytesPerPixel == 3)
        UnfilterPaeth<Sse41Lanes, 3>(samples, above, size);
    else
        UnfilterPaeth<Sse41Lanes, 4>(samples, above, size);
}

} // namespace clipview

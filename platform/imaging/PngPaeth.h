// SPDX-License-Identifier: MIT
// The Paeth filter undone without branches, for the instruction set a file compiles it with.
#pragma once

#include "PngPixelLanes.h"

namespace clipview {

namespace {

// A pixel's channels in 16-bit lanes, where the distances fit. The neighbour nearest to
// left + above - upperLeft, ties going to left, then above, is chosen with compare masks, not
// branches, which photos defeat. Only the left pixel waits on the one before: the distance of
// left and each neighbour's sum with the stored bytes are worked out beside that chain.
// Lanes gives Abs16 and Select(mask, ifTrue, ifFalse).
template <class Lanes, int Bpp>
void UnfilterPaeth(std::uint8_t* row, const std::uint8_t* above, std::size_t size)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowBytes = _mm_set1_epi16(0xFF);
    __m128i left = zero;
    __m128i upperLeft = zero;
    EachPixel<Bpp>(row, above, size, [&](__m128i stored, __m128i aboveSamples) {
        const __m128i filtered = _mm_unpacklo_epi8(stored, zero);
        const __m128i up = _mm_unpacklo_epi8(aboveSamples, zero);
        const __m128i p = _mm_sub_epi16(up, upperLeft);
        const __m128i leftDistance = Lanes::Abs16(p);
        const __m128i plusAbove = _mm_and_si128(_mm_add_epi16(filtered, up), lowBytes);
        const __m128i plusUpperLeft = _mm_and_si128(_mm_add_epi16(filtered, upperLeft), lowBytes);
        const __m128i q = _mm_sub_epi16(left, upperLeft);
        const __m128i aboveDistance = Lanes::Abs16(q);
        const __m128i upperLeftDistance = Lanes::Abs16(_mm_add_epi16(p, q));
        const __m128i plusLeft = _mm_and_si128(_mm_add_epi16(filtered, left), lowBytes);
        const __m128i notLeft = _mm_cmpgt_epi16(leftDistance, _mm_min_epi16(aboveDistance, upperLeftDistance));
        const __m128i notAbove = _mm_cmpgt_epi16(aboveDistance, upperLeftDistance);
        left = Lanes::Select(notLeft, Lanes::Select(notAbove, plusUpperLeft, plusAbove), plusLeft);
        upperLeft = up;
        return _mm_packus_epi16(left, left);
    });
}

} // namespace

} // namespace clipview

// SPDX-License-Identifier: MIT
// The Paeth filter undone without branches, for the instruction set a file compiles it with.
#pragma once

#include "PngPixelLanes.h"

namespace clipview {

namespace {

// Whether each pixel of the run above `at` equals the one to its left. Then every upper-left
// neighbour equals the above one, the distance of left is zero, and Paeth predicts from the left
// alone, as Sub does. Flat areas of screens are such runs.
template <int Bpp>
bool AboveRepeatsItsLeft(const std::uint8_t* at)
{
    constexpr int kRunMask = (1 << kRunBytes<Bpp>) - 1;
    const __m128i equal = _mm_cmpeq_epi8(LoadRun(at), LoadRun(at - Bpp));
    return (_mm_movemask_epi8(equal) & kRunMask) == kRunMask;
}

// A pixel's channels in 16-bit lanes, where the distances fit. The neighbour nearest to
// left + above - upperLeft, ties going to left, then above, is chosen with compare masks, not
// branches, which photos defeat. Only the left pixel waits on the one before: the distance of
// left and each neighbour's sum with the stored bytes are worked out beside that chain.
// Lanes gives Abs16 and Select(mask, ifTrue, ifFalse).
template <class Lanes>
class PaethPixels {
public:
    __m128i operator()(__m128i stored, __m128i aboveSamples)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i lowBytes = _mm_set1_epi16(0xFF);
        const __m128i filtered = _mm_unpacklo_epi8(stored, zero);
        const __m128i up = _mm_unpacklo_epi8(aboveSamples, zero);
        const __m128i p = _mm_sub_epi16(up, upperLeft_);
        const __m128i leftDistance = Lanes::Abs16(p);
        const __m128i plusAbove = _mm_and_si128(_mm_add_epi16(filtered, up), lowBytes);
        const __m128i plusUpperLeft = _mm_and_si128(_mm_add_epi16(filtered, upperLeft_), lowBytes);
        const __m128i q = _mm_sub_epi16(left_, upperLeft_);
        const __m128i aboveDistance = Lanes::Abs16(q);
        const __m128i upperLeftDistance = Lanes::Abs16(_mm_add_epi16(p, q));
        const __m128i plusLeft = _mm_and_si128(_mm_add_epi16(filtered, left_), lowBytes);
        const __m128i notLeft = _mm_cmpgt_epi16(leftDistance, _mm_min_epi16(aboveDistance, upperLeftDistance));
        const __m128i notAbove = _mm_cmpgt_epi16(aboveDistance, upperLeftDistance);
        left_ = Lanes::Select(notLeft, Lanes::Select(notAbove, plusUpperLeft, plusAbove), plusLeft);
        upperLeft_ = up;
        return _mm_packus_epi16(left_, left_);
    }

    // The left pixel's samples in bytes, as a run starting after it needs them.
    __m128i LeftBytes() const { return _mm_packus_epi16(left_, left_); }

    // Takes up after a run unfiltered otherwise, given its last pixel and the one above that.
    void Continue(__m128i leftBytes, __m128i upperLeftBytes)
    {
        left_ = _mm_unpacklo_epi8(leftBytes, _mm_setzero_si128());
        upperLeft_ = _mm_unpacklo_epi8(upperLeftBytes, _mm_setzero_si128());
    }

private:
    __m128i left_ = _mm_setzero_si128();
    __m128i upperLeft_ = _mm_setzero_si128();
};

// A run at a time: as Sub where the run above repeats its pixels, else pixel by pixel. Then the
// rest pixel by pixel.
template <class Lanes, int Bpp>
void UnfilterPaeth(std::uint8_t* row, const std::uint8_t* above, std::size_t size)
{
    const __m128i pixelBytes = _mm_cvtsi32_si128(Bpp == 3 ? 0x00FFFFFF : -1);
    PaethPixels<Lanes> pixels;
    std::size_t i = 0;
    for (; i + 16 <= size; i += kRunBytes<Bpp>) {
        if (i >= Bpp && AboveRepeatsItsLeft<Bpp>(above + i)) {
            const __m128i left = RepeatPixel<Bpp>(_mm_and_si128(pixels.LeftBytes(), pixelBytes));
            const __m128i samples = _mm_add_epi8(PrefixSum<Bpp>(LoadRun(row + i)), left);
            StoreRun<Bpp>(row + i, samples);
            pixels.Continue(LastPixel<Bpp>(samples), LoadPixel(above + i + kRunBytes<Bpp> - Bpp));
        } else {
            RunPixelByPixel<Bpp>(row + i, above + i, pixels);
        }
    }
    if (i < size)
        RestPixelByPixel<Bpp>(row + i, above + i, size - i, pixels);
}

} // namespace

} // namespace clipview

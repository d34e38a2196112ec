// SPDX-License-Identifier: MIT
// Unfiltering for the PNG fast path: R G B (A) rows in SSE2 vector lanes, Paeth in SSE4.1 where
// present; other rows a byte at a time.
#include "PngRows.h"

#include "PngPaeth.h"
#include "PngPaethSse41.h"

#include <cstddef>
#include <cstdlib>
#include <emmintrin.h>

namespace clipview {

namespace {

// What the Paeth filter needs beyond plain lane arithmetic, in SSE2 alone.
struct Sse2Lanes {
    static __m128i Abs16(__m128i value) { return _mm_max_epi16(value, _mm_sub_epi16(_mm_setzero_si128(), value)); }
    // Lanes of ifTrue where mask is set, of ifFalse elsewhere.
    static __m128i Select(__m128i mask, __m128i ifTrue, __m128i ifFalse)
    {
        return _mm_or_si128(_mm_and_si128(mask, ifTrue), _mm_andnot_si128(mask, ifFalse));
    }
};

// Whole pixels sixteen bytes at a time (five 3-byte pixels in fifteen): each run's running sums
// come apart from the row's, which only adds the total so far. That one addition is all that
// waits from run to run, where a pixel at a time waits on every pixel's.
template <int Bpp>
void UnfilterSub(std::uint8_t* row, std::size_t size)
{
    __m128i carried = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= size; i += kRunBytes<Bpp>) {
        const __m128i sums = PrefixSum<Bpp>(LoadRun(row + i));
        StoreRun<Bpp>(row + i, _mm_add_epi8(sums, carried));
        carried = _mm_add_epi8(carried, RepeatPixel<Bpp>(LastPixel<Bpp>(sums)));
    }
    for (i = i > Bpp ? i : Bpp; i < size; ++i)
        row[i] = std::uint8_t(row[i] + row[i - Bpp]);
}

// Sixteen bytes at a time: the compiler cannot tell that the two rows never overlap.
void UnfilterUp(std::uint8_t* row, const std::uint8_t* above, std::size_t size)
{
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i sum = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), sum);
    }
    for (; i < size; ++i)
        row[i] = std::uint8_t(row[i] + above[i]);
}

// (left + above) / 2 rounded down is the complement of pavgb, which rounds up, of both
// complements. Carrying the complement of the left pixel leaves two instructions between one
// pixel and the next.
template <int Bpp>
void UnfilterAverage(std::uint8_t* row, const std::uint8_t* above, std::size_t size)
{
    const __m128i ones = _mm_set1_epi8(-1);
    __m128i notLeft = ones;
    auto pixel = [&](__m128i stored, __m128i aboveSamples) {
        notLeft = _mm_sub_epi8(_mm_avg_epu8(notLeft, _mm_xor_si128(aboveSamples, ones)), stored);
        return _mm_xor_si128(notLeft, ones);
    };
    EachPixel<Bpp>(row, above, size, pixel);
}

// Pixels of 1, 2, 6 or 8 bytes, and rows of pixels under a byte, a byte at a time: palette,
// grey and 16-bit pictures, whose rows are fewer bytes or rarer than R G B (A) ones.
template <int Distance>
bool UnfilterBytes(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t size)
{
    const auto left = [row](std::size_t i) { return i >= Distance ? int(row[i - Distance]) : 0; };
    switch (filter) {
    case 0: return true;
    case 1:
        for (std::size_t i = Distance; i < size; ++i)
            row[i] = std::uint8_t(row[i] + row[i - Distance]);
        return true;
    case 2: UnfilterUp(row, above, size); return true;
    case 3:
        for (std::size_t i = 0; i < size; ++i)
            row[i] = std::uint8_t(row[i] + ((left(i) + above[i]) >> 1));
        return true;
    case 4:
        for (std::size_t i = 0; i < size; ++i) {
            const int a = left(i);
            const int b = above[i];
            const int c = i >= Distance ? int(above[i - Distance]) : 0;
            const int pa = std::abs(b - c);
            const int pb = std::abs(a - c);
            const int pc = std::abs(a + b - 2 * c);
            row[i] = std::uint8_t(row[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
        }
        return true;
    default: return false;
    }
}

template <int Bpp>
bool Unfilter(std::uint8_t filter, std::uint8_t* samples, const std::uint8_t* above, std::size_t size, RowLanes lanes)
{
    switch (filter) {
    case 0: return true;
    case 1: UnfilterSub<Bpp>(samples, size); return true;
    case 2: UnfilterUp(samples, above, size); return true;
    case 3: UnfilterAverage<Bpp>(samples, above, size); return true;
    case 4:
        if (lanes == RowLanes::Sse41)
            UnfilterPaethSse41(samples, above, size, Bpp);
        else
            UnfilterPaeth<Sse2Lanes, Bpp>(samples, above, size);
        return true;
    default: return false;
    }
}

} // namespace

bool UnfilterRow(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel)
{
    return UnfilterRow(row, above, width, bytesPerPixel, ProcessorRowLanes());
}

bool UnfilterRow(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel, RowLanes lanes)
{
    const std::size_t size = std::size_t(width) * std::size_t(bytesPerPixel);
    switch (bytesPerPixel) {
    case 1: return UnfilterBytes<1>(row[0], row + 1, above, size);
    case 2: return UnfilterBytes<2>(row[0], row + 1, above, size);
    case 3: return Unfilter<3>(row[0], row + 1, above, size, lanes);
    case 4: return Unfilter<4>(row[0], row + 1, above, size, lanes);
    case 6: return UnfilterBytes<6>(row[0], row + 1, above, size);
    default: return UnfilterBytes<8>(row[0], row + 1, above, size);
    }
}

} // namespace clipview

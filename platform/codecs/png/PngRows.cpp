// SPDX-License-Identifier: MIT
// Unfiltering for the PNG fast path in SSE2 vector lanes: R G B (A) rows a run of pixels at a
// time where the filter allows, Paeth in SSE4.1 where present; 16-bit and grey-with-alpha rows
// a pixel at a time; palette and grey rows a byte at a time.
#include "PngRows.h"

#include "PngPaeth.h"
#include "PngPaethSse41.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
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

// Rows of 1-byte pixels, and of pixels under a byte, a byte at a time: palette and grey
// pictures, whose rows are a third or a quarter of an R G B (A) row's bytes.
bool UnfilterBytes(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t size)
{
    switch (filter) {
    case 0: return true;
    case 1:
        for (std::size_t i = 1; i < size; ++i)
            row[i] = std::uint8_t(row[i] + row[i - 1]);
        return true;
    case 2: UnfilterUp(row, above, size); return true;
    case 3: {
        int a = 0;
        for (std::size_t i = 0; i < size; ++i) {
            a = std::uint8_t(row[i] + ((a + above[i]) >> 1));
            row[i] = std::uint8_t(a);
        }
        return true;
    }
    case 4: {
        // Only the left byte waits on the byte before; the rest is known from the row above.
        // Selects rather than branches: which predictor wins changes byte by byte.
        int a = 0;
        int c = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const int b = above[i];
            const int upward = b - c;
            const int pa = std::abs(upward);
            const int across = a - c;
            const int pb = std::abs(across);
            const int pc = std::abs(across + upward);
            const int nearer = pb <= pc ? b : c;
            const int predicted = ((pa <= pb) & (pa <= pc)) ? a : nearer;
            a = std::uint8_t(row[i] + predicted);
            row[i] = std::uint8_t(a);
            c = b;
        }
        return true;
    }
    default: return false;
    }
}

// A pixel of 2, 6 or 8 bytes in a vector's low lanes, through a 64-bit word so no load or
// store reaches past it.
template <int Bpp>
__m128i LoadWidePixel(const std::uint8_t* at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, Bpp);
    return _mm_cvtsi64_si128(std::int64_t(word));
}

template <int Bpp>
void StoreWidePixel(std::uint8_t* at, __m128i pixel)
{
    const auto word = std::uint64_t(_mm_cvtsi128_si64(pixel));
    std::memcpy(at, &word, Bpp);
}

// Paeth's choice among left, above and upper left for every byte at once, in 16-bit lanes.
__m128i PaethPredictor(__m128i left, __m128i above, __m128i upperLeft)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_unpacklo_epi8(left, zero);
    const __m128i b = _mm_unpacklo_epi8(above, zero);
    const __m128i c = _mm_unpacklo_epi8(upperLeft, zero);
    const __m128i pa = Sse2Lanes::Abs16(_mm_sub_epi16(b, c));
    const __m128i pb = Sse2Lanes::Abs16(_mm_sub_epi16(a, c));
    const __m128i pc = Sse2Lanes::Abs16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
    const __m128i takeA = _mm_andnot_si128(_mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc)),
                                           _mm_set1_epi16(-1));
    const __m128i takeB = _mm_andnot_si128(_mm_cmpgt_epi16(pb, pc), _mm_set1_epi16(-1));
    const __m128i chosen = Sse2Lanes::Select(takeA, a, Sse2Lanes::Select(takeB, b, c));
    return _mm_packus_epi16(chosen, chosen);
}

// 16-bit samples, and grey with alpha: a pixel at a time, each pixel's bytes in one vector.
template <int Bpp>
bool UnfilterWidePixels(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t size)
{
    if (filter == 0)
        return true;
    if (filter == 2) {
        UnfilterUp(row, above, size);
        return true;
    }
    if (filter > 4)
        return false;
    const __m128i ones = _mm_set1_epi8(-1);
    __m128i left = _mm_setzero_si128();
    __m128i upperLeft = _mm_setzero_si128();
    for (std::size_t i = 0; i < size; i += Bpp) {
        const __m128i stored = LoadWidePixel<Bpp>(row + i);
        const __m128i up = LoadWidePixel<Bpp>(above + i);
        __m128i pixel;
        if (filter == 1)
            pixel = _mm_add_epi8(stored, left);
        else if (filter == 3) // the rounded-down average, as the complement of pavgb's rounding up
            pixel = _mm_add_epi8(stored, _mm_xor_si128(_mm_avg_epu8(_mm_xor_si128(left, ones), _mm_xor_si128(up, ones)), ones));
        else
            pixel = _mm_add_epi8(stored, PaethPredictor(left, up, upperLeft));
        StoreWidePixel<Bpp>(row + i, pixel);
        left = pixel;
        upperLeft = up;
    }
    return true;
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
    case 1: return UnfilterBytes(row[0], row + 1, above, size);
    case 2: return UnfilterWidePixels<2>(row[0], row + 1, above, size);
    case 3: return Unfilter<3>(row[0], row + 1, above, size, lanes);
    case 4: return Unfilter<4>(row[0], row + 1, above, size, lanes);
    case 6: return UnfilterWidePixels<6>(row[0], row + 1, above, size);
    default: return UnfilterWidePixels<8>(row[0], row + 1, above, size);
    }
}

} // namespace clipview

// SPDX-License-Identifier: MIT
// Unfiltering for the PNG fast path, in SSE2 vector lanes.
#include "PngRows.h"

#include <cstddef>
#include <cstring>
#include <emmintrin.h>

namespace clipview {

namespace {

// A pixel in a vector's low lanes. A 3-byte pixel is read as four bytes: every pixel of a row
// but its last has a byte after it.
__m128i LoadPixel(const std::uint8_t* at)
{
    std::int32_t word;
    std::memcpy(&word, at, 4);
    return _mm_cvtsi32_si128(word);
}

template <int Bpp>
__m128i LoadLastPixel(const std::uint8_t* at)
{
    std::int32_t word = 0;
    std::memcpy(&word, at, Bpp);
    return _mm_cvtsi32_si128(word);
}

// Stores a pixel as four bytes: for a 3-byte pixel the fourth is the next pixel's, read already
// and written over when that pixel is stored.
void StorePixel(std::uint8_t* at, __m128i samples)
{
    const std::int32_t word = _mm_cvtsi128_si32(samples);
    std::memcpy(at, &word, 4);
}

template <int Bpp>
void StoreLastPixel(std::uint8_t* at, __m128i samples)
{
    const std::int32_t word = _mm_cvtsi128_si32(samples);
    std::memcpy(at, &word, Bpp);
}

// Unfilters a row pixel by pixel: step turns a pixel's stored bytes and the samples above it
// into its samples, keeping whatever it needs of the pixel to its left. Each pixel is read
// before the one to its left is written: a read that overlaps an earlier, wider write in part
// waits for the write to reach the cache, many times a pixel's work.
template <int Bpp, class Step>
void EachPixel(std::uint8_t* row, const std::uint8_t* above, std::size_t size, Step step)
{
    const std::size_t last = size - Bpp;
    __m128i stored = last == 0 ? LoadLastPixel<Bpp>(row) : LoadPixel(row);
    for (std::size_t i = 0; i < last; i += Bpp) {
        const __m128i next = i + Bpp < last ? LoadPixel(row + i + Bpp) : LoadLastPixel<Bpp>(row + last);
        StorePixel(row + i, step(stored, LoadPixel(above + i)));
        stored = next;
    }
    StoreLastPixel<Bpp>(row + last, step(stored, LoadLastPixel<Bpp>(above + last)));
}

// Lanes of ifTrue where mask is set, of ifFalse elsewhere.
__m128i Select(__m128i mask, __m128i ifTrue, __m128i ifFalse)
{
    return _mm_or_si128(_mm_and_si128(mask, ifTrue), _mm_andnot_si128(mask, ifFalse));
}

// Sums every byte with the same channel's bytes of the pixels before it in the vector.
template <int Bpp>
__m128i PrefixSum(__m128i bytes)
{
    bytes = _mm_add_epi8(bytes, _mm_slli_si128(bytes, Bpp));
    bytes = _mm_add_epi8(bytes, _mm_slli_si128(bytes, 2 * Bpp));
    if constexpr (Bpp == 3)
        bytes = _mm_add_epi8(bytes, _mm_slli_si128(bytes, 12));
    return bytes;
}

// The vector's last whole pixel in every pixel's place: lanes 12 to 15 for 4 bytes, 12 to 14 for 3.
template <int Bpp>
__m128i RepeatLastPixel(__m128i bytes)
{
    if constexpr (Bpp == 4)
        return _mm_shuffle_epi32(bytes, 0xFF);
    __m128i pixel = _mm_srli_si128(_mm_slli_si128(bytes, 1), 13);
    pixel = _mm_or_si128(pixel, _mm_slli_si128(pixel, 3));
    pixel = _mm_or_si128(pixel, _mm_slli_si128(pixel, 6));
    return _mm_or_si128(pixel, _mm_slli_si128(pixel, 12));
}

// Whole pixels sixteen bytes at a time (five 3-byte pixels in fifteen): each vector's running
// sums come apart from the row's, which only adds the total so far. That one addition is all
// that waits from vector to vector, where a pixel at a time waits on every pixel's. As with
// single pixels, each vector is read before the one before it is written.
template <int Bpp>
void UnfilterSub(std::uint8_t* row, std::size_t size)
{
    constexpr std::size_t kStep = Bpp == 3 ? 15 : 16;
    // A 3-byte vector's sixteenth byte is the next pixel's, written back as read.
    const __m128i ownBytes = Bpp == 3 ? _mm_srli_si128(_mm_set1_epi8(-1), 1) : _mm_set1_epi8(-1);
    __m128i carried = _mm_setzero_si128();
    __m128i stored = size >= 16 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(row)) : carried;
    std::size_t i = 0;
    for (; i + 16 <= size; i += kStep) {
        const __m128i next = i + kStep + 16 <= size
                                 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i + kStep))
                                 : carried;
        const __m128i sums = PrefixSum<Bpp>(stored);
        const __m128i samples = _mm_add_epi8(sums, carried);
        carried = _mm_add_epi8(carried, RepeatLastPixel<Bpp>(sums));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), Select(ownBytes, samples, stored));
        stored = next;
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
    EachPixel<Bpp>(row, above, size, [&](__m128i stored, __m128i aboveSamples) {
        notLeft = _mm_sub_epi8(_mm_avg_epu8(notLeft, _mm_xor_si128(aboveSamples, ones)), stored);
        return _mm_xor_si128(notLeft, ones);
    });
}

__m128i Abs16(__m128i value)
{
    return _mm_max_epi16(value, _mm_sub_epi16(_mm_setzero_si128(), value));
}

// A pixel's channels in 16-bit lanes, where the distances fit. The neighbour nearest to
// left + above - upperLeft, ties going to left, then above, is chosen with compare masks, not
// branches, which photos defeat. Only the left pixel waits on the one before: the distance of
// left and each neighbour's sum with the stored bytes are worked out beside that chain.
template <int Bpp>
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
        const __m128i leftDistance = Abs16(p);
        const __m128i plusAbove = _mm_and_si128(_mm_add_epi16(filtered, up), lowBytes);
        const __m128i plusUpperLeft = _mm_and_si128(_mm_add_epi16(filtered, upperLeft), lowBytes);
        const __m128i q = _mm_sub_epi16(left, upperLeft);
        const __m128i aboveDistance = Abs16(q);
        const __m128i upperLeftDistance = Abs16(_mm_add_epi16(p, q));
        const __m128i plusLeft = _mm_and_si128(_mm_add_epi16(filtered, left), lowBytes);
        const __m128i notLeft = _mm_cmpgt_epi16(leftDistance, _mm_min_epi16(aboveDistance, upperLeftDistance));
        const __m128i notAbove = _mm_cmpgt_epi16(aboveDistance, upperLeftDistance);
        left = Select(notLeft, Select(notAbove, plusUpperLeft, plusAbove), plusLeft);
        upperLeft = up;
        return _mm_packus_epi16(left, left);
    });
}

template <int Bpp>
bool Unfilter(std::uint8_t filter, std::uint8_t* samples, const std::uint8_t* above, std::size_t size)
{
    switch (filter) {
    case 0: return true;
    case 1: UnfilterSub<Bpp>(samples, size); return true;
    case 2: UnfilterUp(samples, above, size); return true;
    case 3: UnfilterAverage<Bpp>(samples, above, size); return true;
    case 4: UnfilterPaeth<Bpp>(samples, above, size); return true;
    default: return false;
    }
}

} // namespace

bool UnfilterRow(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel)
{
    const std::size_t size = std::size_t(width) * std::size_t(bytesPerPixel);
    if (bytesPerPixel == 3)
        return Unfilter<3>(row[0], row + 1, above, size);
    return Unfilter<4>(row[0], row + 1, above, size);
}

} // namespace clipview

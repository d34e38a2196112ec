// SPDX-License-Identifier: MIT
// Unfiltering a PNG row in vector lanes: a pixel at a time, each pixel's channels in one vector,
// or a run of whole pixels at a time, sixteen bytes' worth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace clipview {

// Internal to each file that includes it, as each compiles it for its own instruction set and
// the linker must not pick one file's copy for the other.
namespace {

// A pixel in a vector's low lanes. A 3-byte pixel is read as four bytes: every pixel of a row
// but its last has a byte after it.
inline __m128i LoadPixel(const std::uint8_t* at)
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
inline void StorePixel(std::uint8_t* at, __m128i samples)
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

// Whole pixels in sixteen bytes: four of 4 bytes, or five of 3 and a byte of the next.
template <int Bpp>
inline constexpr std::size_t kRunBytes = Bpp == 3 ? 15 : 16;

inline __m128i LoadRun(const std::uint8_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Stores the run's own bytes alone: a later read of the next pixel that overlapped some, not all,
// of this write would wait for it to reach the cache.
template <int Bpp>
void StoreRun(std::uint8_t* at, __m128i samples)
{
    if constexpr (Bpp == 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), samples);
    } else {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), samples);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at + 7), _mm_srli_si128(samples, 7));
    }
}

// Sums every byte with the same channel's bytes of the pixels before it in the run.
template <int Bpp>
__m128i PrefixSum(__m128i bytes)
{
    bytes = _mm_add_epi8(bytes, _mm_slli_si128(bytes, Bpp));
    bytes = _mm_add_epi8(bytes, _mm_slli_si128(bytes, 2 * Bpp));
    if constexpr (Bpp == 3)
        bytes = _mm_add_epi8(bytes, _mm_slli_si128(bytes, 4 * Bpp));
    return bytes;
}

// The run's last pixel alone in the low lanes, the others zero.
template <int Bpp>
__m128i LastPixel(__m128i bytes)
{
    return _mm_srli_si128(_mm_slli_si128(bytes, 16 - kRunBytes<Bpp>), 16 - Bpp);
}

// The pixel in the low lanes in every pixel's place of a run; for 3 bytes the lanes above it
// must be zero.
template <int Bpp>
__m128i RepeatPixel(__m128i pixel)
{
    if constexpr (Bpp == 4)
        return _mm_shuffle_epi32(pixel, 0);
    pixel = _mm_or_si128(pixel, _mm_slli_si128(pixel, 3));
    pixel = _mm_or_si128(pixel, _mm_slli_si128(pixel, 6));
    return _mm_or_si128(pixel, _mm_slli_si128(pixel, 12));
}

// Unfilters pixel by pixel: step turns a pixel's stored bytes and the samples above it into its
// samples, keeping whatever it needs of the pixel to its left. Every pixel is read before the
// one to its left is written: a read that overlaps some, not all, of an earlier, wider write
// waits for the write to reach the cache, many times a pixel's work.

// A run of pixels, all read first, the last written without the byte after it.
template <int Bpp, class Step>
void RunPixelByPixel(std::uint8_t* run, const std::uint8_t* above, Step& step)
{
    constexpr std::size_t kPixels = kRunBytes<Bpp> / Bpp;
    __m128i stored[kPixels];
    for (std::size_t k = 0; k < kPixels; ++k)
        stored[k] = LoadPixel(run + k * Bpp);
    for (std::size_t k = 0; k + 1 < kPixels; ++k)
        StorePixel(run + k * Bpp, step(stored[k], LoadPixel(above + k * Bpp)));
    constexpr std::size_t kLast = kRunBytes<Bpp> - Bpp;
    StoreLastPixel<Bpp>(run + kLast, step(stored[kPixels - 1], LoadPixel(above + kLast)));
}

// The rest of a row, fewer bytes than a run's sixteen, each pixel read a pixel ahead.
template <int Bpp, class Step>
void RestPixelByPixel(std::uint8_t* row, const std::uint8_t* above, std::size_t size, Step& step)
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

// A whole row pixel by pixel.
template <int Bpp, class Step>
void EachPixel(std::uint8_t* row, const std::uint8_t* above, std::size_t size, Step& step)
{
    std::size_t i = 0;
    for (; i + 16 <= size; i += kRunBytes<Bpp>)
        RunPixelByPixel<Bpp>(row + i, above + i, step);
    if (i < size)
        RestPixelByPixel<Bpp>(row + i, above + i, size - i, step);
}

} // namespace

} // namespace clipview

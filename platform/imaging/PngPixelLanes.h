// SPDX-License-Identifier: MIT
// Unfiltering a PNG row a pixel at a time, each pixel's channels in one vector.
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

} // namespace

} // namespace clipview

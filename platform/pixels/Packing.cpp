// SPDX-License-Identifier: MIT
// Byte rows to words: one byte shuffle per four pixels where the processor has SSSE3.
#include "Packing.h"

#include "PackingSsse3.h"
#include "Processor.h"

#include <emmintrin.h>

namespace clipview {

namespace {

// Scalar conversions, also for the few pixels at a row's end that a 16-byte load would overrun.
void RgbToWordsScalar(const std::uint8_t* samples, std::uint32_t* words, int count)
{
    for (int x = 0; x < count; ++x, samples += 3)
        words[x] = 0xFF000000u | std::uint32_t(samples[0]) << 16 | std::uint32_t(samples[1]) << 8 | samples[2];
}

void RgbaToWordsScalar(const std::uint8_t* samples, std::uint32_t* words, int count)
{
    for (int x = 0; x < count; ++x, samples += 4)
        words[x] = std::uint32_t(samples[3]) << 24 | std::uint32_t(samples[0]) << 16 | std::uint32_t(samples[1]) << 8
                   | samples[2];
}

// R and B trade places in each 32-bit lane; SSE2 does it with shifts and masks.
void RgbaToWordsSse2(const std::uint8_t* samples, std::uint32_t* words, int count)
{
    const __m128i keep = _mm_set1_epi32(int(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i rgba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + 4 * x));
        const __m128i swapped = _mm_or_si128(_mm_and_si128(rgba, keep),
                                             _mm_or_si128(_mm_slli_epi32(_mm_and_si128(rgba, low), 16),
                                                          _mm_and_si128(_mm_srli_epi32(rgba, 16), low)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(words + x), swapped);
    }
    RgbaToWordsScalar(samples + 4 * x, words + x, count - x);
}

} // namespace

void RgbToWords(const std::uint8_t* samples, std::uint32_t* words, int count)
{
    const int converted = ProcessorHas(InstructionSet::Ssse3) ? RgbToWordsSsse3(samples, words, count) : 0;
    RgbToWordsScalar(samples + 3 * converted, words + converted, count - converted);
}

void RgbaToWords(const std::uint8_t* samples, std::uint32_t* words, int count)
{
    RgbaToWordsSse2(samples, words, count);
}

} // namespace clipview

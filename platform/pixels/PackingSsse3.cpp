// SPDX-License-Identifier: MIT
// Built for SSSE3; called only where the processor has it.
#include "PackingSsse3.h"

#include <tmmintrin.h>

namespace clipview {

// Four pixels per 16-byte load; loads stop while a whole 16 bytes remain, so none reads past the row.
int RgbToWordsSsse3(const std::uint8_t* samples, std::uint32_t* words, int count)
{
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    int x = 0;
    for (; 3 * x + 16 <= 3 * count; x += 4) {
        const __m128i rgb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(words + x), _mm_or_si128(_mm_shuffle_epi8(rgb, order), opaque));
    }
    return x;
}

} // namespace clipview

// Premultiplies and unpacks rows of 0xAARRGGBB pixels, four at a time with SSE2.
#include "PixelRows.h"

#include <cstring>
#include <emmintrin.h>

namespace clipview {

namespace {

// round(c * a / 255) for each colour of two pixels held as 16-bit lanes; alpha is kept by
// multiplying it with 255. With t = c * a + 128, (t + (t >> 8)) >> 8 is that rounding exactly.
__m128i Premultiply(__m128i pixels)
{
    __m128i factor = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xFF), 0xFF);
    factor = _mm_or_si128(factor, _mm_set1_epi64x(0x00FF000000000000));
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(pixels, factor), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

bool Opaque(__m128i fourPixels)
{
    const int ones = _mm_movemask_epi8(_mm_cmpeq_epi8(fourPixels, _mm_set1_epi8(-1)));
    return (ones & 0x8888) == 0x8888;
}

// Turns b0 g0 r0 a0 b1 g1 r1 a1 into b0 b1 g0 g1 r0 r1 a0 a1.
__m128i Interleave(__m128i twoPixels)
{
    return _mm_unpacklo_epi16(twoPixels, _mm_unpackhi_epi64(twoPixels, twoPixels));
}

// Applies convert to every block of four pixels; the last, partial block goes through a
// zero-padded copy so no block reads past the row.
template <typename Convert>
void ForEachBlock(const std::uint32_t* source, int count, Convert convert)
{
    const int whole = count & ~3;
    for (int i = 0; i < whole; i += 4)
        convert(i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)), 4);
    if (whole < count) {
        std::uint32_t rest[4] = {};
        std::memcpy(rest, source + whole, sizeof(std::uint32_t) * (count - whole));
        convert(whole, _mm_loadu_si128(reinterpret_cast<const __m128i*>(rest)), count - whole);
    }
}

} // namespace

void PremultiplyRow(const std::uint32_t* source, std::uint32_t* target, int count)
{
    ForEachBlock(source, count, [target](int i, __m128i pixels, int n) {
        if (!Opaque(pixels)) {
            const __m128i zero = _mm_setzero_si128();
            pixels = _mm_packus_epi16(Premultiply(_mm_unpacklo_epi8(pixels, zero)),
                                      Premultiply(_mm_unpackhi_epi8(pixels, zero)));
        }
        std::uint32_t block[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(block), pixels);
        std::memcpy(target + i, block, sizeof(std::uint32_t) * n);
    });
}

void SpreadRow(const std::uint32_t* source, SourceAlpha alpha, std::int16_t* pairs, int count)
{
    ForEachBlock(source, count, [pairs, alpha](int i, __m128i pixels, int n) {
        const bool premultiply = alpha == SourceAlpha::Straight && !Opaque(pixels);
        const __m128i zero = _mm_setzero_si128();
        __m128i low = _mm_unpacklo_epi8(pixels, zero);
        __m128i high = _mm_unpackhi_epi8(pixels, zero);
        if (premultiply) {
            low = Premultiply(low);
            high = Premultiply(high);
        }
        auto* out = reinterpret_cast<__m128i*>(pairs + 4 * i);
        _mm_storeu_si128(out, Interleave(low));
        if (n > 2)
            _mm_storeu_si128(out + 1, Interleave(high));
    });
}

} // namespace clipview

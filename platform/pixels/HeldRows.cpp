// SPDX-License-Identifier: MIT
// Byte rows to words: one byte shuffle per four pixels where the processor has SSSE3.
#include "HeldRows.h"

#include <emmintrin.h>
#include <tmmintrin.h>
#include <utility>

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

// Four pixels per 16-byte load; loads stop while a whole 16 bytes remain, so none reads past the row.
__attribute__((target("ssse3"))) void RgbToWordsSsse3(const std::uint8_t* samples, std::uint32_t* words, int count)
{
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    int x = 0;
    for (; 3 * x + 16 <= 3 * count; x += 4) {
        const __m128i rgb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(words + x), _mm_or_si128(_mm_shuffle_epi8(rgb, order), opaque));
    }
    RgbToWordsScalar(samples + 3 * x, words + x, count - x);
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

bool HasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

} // namespace

void RgbToWords(const std::uint8_t* samples, std::uint32_t* words, int count)
{
    if (HasSsse3())
        RgbToWordsSsse3(samples, words, count);
    else
        RgbToWordsScalar(samples, words, count);
}

void RgbaToWords(const std::uint8_t* samples, std::uint32_t* words, int count)
{
    RgbaToWordsSse2(samples, words, count);
}

RowReader::RowReader(const PixelBuffer& picture) : picture_(picture)
{
    convertedRow_.fill(-1);
}

// A slot's buffer is made at its first use: most readers use two of them.
const std::uint32_t* RowReader::Read(int y, int slot)
{
    if (picture_.HoldsWords())
        return picture_.Row(y);
    std::vector<std::uint32_t>& words = converted_[slot];
    if (convertedRow_[slot] == y)
        return words.data();
    for (int other = 0; other < kSlots; ++other)
        if (convertedRow_[other] == y) {
            std::swap(words, converted_[other]);
            std::swap(convertedRow_[slot], convertedRow_[other]);
            return words.data();
        }
    if (words.empty())
        words.resize(std::size_t(picture_.Width()));
    if (picture_.Format() == PixelFormat::Rgb24)
        RgbToWords(picture_.RowBytes(y), words.data(), picture_.Width());
    else
        RgbaToWords(picture_.RowBytes(y), words.data(), picture_.Width());
    convertedRow_[slot] = y;
    return words.data();
}

SourceAlpha RowReader::Alpha() const
{
    switch (picture_.Format()) {
    case PixelFormat::Rgb24:
    case PixelFormat::Argb32Premultiplied: return SourceAlpha::Premultiplied;
    case PixelFormat::Rgba32:
    case PixelFormat::Argb32: break;
    }
    return SourceAlpha::Straight;
}

} // namespace clipview

// SPDX-License-Identifier: MIT
// Premultiplies and weighs rows of 0xAARRGGBB pixels with SSE2, which every x86-64 has.
#include "RowKernels.h"

#include <cstring>
#include <emmintrin.h>

namespace clipview {

namespace {

// Two rows are read at once, streams the hardware prefetcher picks up late at each row start.
// A prefetch never faults, so running past the row's end is harmless.
void Prefetch(const std::uint32_t* pixels)
{
    constexpr std::uintptr_t kAhead = 1024;
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(pixels) + kAhead), _MM_HINT_T0);
}

// round(c * a / 255) for each colour of two pixels held as 16-bit lanes; alpha is kept by
// multiplying it with 255. With t = c * a + 128, (t + (t >> 8)) >> 8 is that rounding exactly.
__m128i Premultiply(__m128i pixels)
{
    __m128i factor = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xFF), 0xFF);
    factor = _mm_or_si128(factor, _mm_set1_epi64x(0x00FF000000000000));
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(pixels, factor), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Most pictures are opaque, and an opaque pixel is its own premultiplied form.
__m128i PremultiplyFour(__m128i pixels)
{
    const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(pixels, _mm_set1_epi8(-1)));
    if ((opaque & 0x8888) == 0x8888)
        return pixels;
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(Premultiply(_mm_unpacklo_epi8(pixels, zero)), Premultiply(_mm_unpackhi_epi8(pixels, zero)));
}

// Loads the last, partial block of a row through a zero-padded copy, so no load reads past
// the row.
__m128i LoadPartial(const std::uint32_t* pixels, int available)
{
    std::uint32_t block[4] = {};
    std::memcpy(block, pixels, sizeof(std::uint32_t) * available);
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
}

// Adds the weighted channel sums of four pixels of the upper and lower row to four totals:
// interleaving the rows pairs each upper channel with its lower one in 16-bit lanes, and one
// multiply-add weighs both.
template <SourceAlpha alpha, Totals mode>
void AddBlock(__m128i upper, __m128i lower, __m128i weights, __m128i* totals)
{
    if constexpr (alpha == SourceAlpha::Straight) {
        upper = PremultiplyFour(upper);
        lower = PremultiplyFour(lower);
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_unpacklo_epi8(upper, lower);
    const __m128i high = _mm_unpackhi_epi8(upper, lower);
    const __m128i sums[4] = {_mm_madd_epi16(_mm_unpacklo_epi8(low, zero), weights),
                             _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), weights),
                             _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), weights),
                             _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), weights)};
    for (int i = 0; i < 4; ++i) {
        if constexpr (mode == Totals::Add)
            _mm_storeu_si128(totals + i, _mm_add_epi32(_mm_loadu_si128(totals + i), sums[i]));
        else
            _mm_storeu_si128(totals + i, sums[i]);
    }
}

// The last, partial block of a row goes through copies so nothing is read or written past it.
template <SourceAlpha alpha, Totals mode>
void AddRows(const std::uint32_t* upper, const std::uint32_t* lower, __m128i weights, std::uint32_t* totals, int count)
{
    const int whole = count & ~3;
    for (int i = 0; i < whole; i += 4) {
        Prefetch(upper + i);
        Prefetch(lower + i);
        AddBlock<alpha, mode>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i)), weights,
                              reinterpret_cast<__m128i*>(totals + 4 * i));
    }
    if (whole == count)
        return;
    const int left = count - whole;
    __m128i rest[4];
    std::memcpy(rest, totals + 4 * whole, sizeof(rest[0]) * left);
    AddBlock<alpha, mode>(LoadPartial(upper + whole, left), LoadPartial(lower + whole, left), weights, rest);
    std::memcpy(totals + 4 * whole, rest, sizeof(rest[0]) * left);
}

// The 2 x 2 blocks of four pixels of two rows: a block's channels are at most 4 x 255, so 16-bit
// lanes hold them and one register does both blocks before they widen to 32 bits.
template <SourceAlpha alpha>
void SumTwoBlocks(__m128i upper, __m128i lower, __m128i* sums, int blocks)
{
    if constexpr (alpha == SourceAlpha::Straight) {
        upper = PremultiplyFour(upper);
        lower = PremultiplyFour(lower);
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i left = _mm_add_epi16(_mm_unpacklo_epi8(upper, zero), _mm_unpacklo_epi8(lower, zero));
    const __m128i right = _mm_add_epi16(_mm_unpackhi_epi8(upper, zero), _mm_unpackhi_epi8(lower, zero));
    const __m128i pairs = _mm_add_epi16(_mm_unpacklo_epi64(left, right), _mm_unpackhi_epi64(left, right));
    _mm_storeu_si128(sums, _mm_unpacklo_epi16(pairs, zero));
    if (blocks == 2)
        _mm_storeu_si128(sums + 1, _mm_unpackhi_epi16(pairs, zero));
}

template <SourceAlpha alpha>
void SumRowBlocks(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t* sums, int count)
{
    auto* blocks = reinterpret_cast<__m128i*>(sums);
    const int whole = count & ~3;
    for (int i = 0; i < whole; i += 4) {
        Prefetch(upper + i);
        Prefetch(lower + i);
        SumTwoBlocks<alpha>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i)), blocks + i / 2, 2);
    }
    if (whole != count)
        SumTwoBlocks<alpha>(LoadPartial(upper + whole, 2), LoadPartial(lower + whole, 2), blocks + whole / 2, 1);
}

// A 4 x 4 block's channels are at most 16 x 255, so its four rows add up in 16-bit lanes, two
// pixels to a register, before the columns fold together and widen to 32 bits.
template <SourceAlpha alpha>
void SumQuadRowBlocks(const std::uint32_t* const rows[4], std::uint32_t* sums, int count)
{
    const __m128i zero = _mm_setzero_si128();
    auto* blocks = reinterpret_cast<__m128i*>(sums);
    for (int i = 0; i < count; i += 4) {
        __m128i left = zero;
        __m128i right = zero;
        for (int r = 0; r < 4; ++r) {
            Prefetch(rows[r] + i);
            __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r] + i));
            if constexpr (alpha == SourceAlpha::Straight)
                pixels = PremultiplyFour(pixels);
            left = _mm_add_epi16(left, _mm_unpacklo_epi8(pixels, zero));
            right = _mm_add_epi16(right, _mm_unpackhi_epi8(pixels, zero));
        }
        const __m128i pairs = _mm_add_epi16(left, right);
        _mm_storeu_si128(blocks + i / 4, _mm_unpacklo_epi16(_mm_add_epi16(pairs, _mm_srli_si128(pairs, 8)), zero));
    }
}

// One block's four channel sums as 32-bit lanes.
__m128i LoadSums(const std::uint32_t* sums)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums));
}

__m128i LoadSums(const std::uint16_t* sums)
{
    return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums)), _mm_setzero_si128());
}

template <typename Sum>
void AverageSums(const Sum* sums, int level, std::uint32_t* pixels, int count)
{
    const int shift = 2 * level;
    const __m128i half = _mm_set1_epi32(1 << (shift - 1));
    const __m128i bits = _mm_cvtsi32_si128(shift);
    const auto average = [&](int i) { return _mm_srl_epi32(_mm_add_epi32(LoadSums(sums + 4 * i), half), bits); };
    // Four pixels to a store: the rows a decode reduces into pass through here.
    int i = 0;
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i),
                         _mm_packus_epi16(_mm_packs_epi32(average(i), average(i + 1)),
                                          _mm_packs_epi32(average(i + 2), average(i + 3))));
    for (; i < count; ++i)
        pixels[i] = PackChannels(average(i));
}

} // namespace

void AverageBlocks(const std::uint32_t* sums, int level, std::uint32_t* pixels, int count)
{
    AverageSums(sums, level, pixels, count);
}

void AverageBlocks(const std::uint16_t* sums, int level, std::uint32_t* pixels, int count)
{
    AverageSums(sums, level, pixels, count);
}

void SumQuadBlocks(const std::uint32_t* const rows[4], SourceAlpha alpha, std::uint32_t* sums, int count)
{
    if (alpha == SourceAlpha::Straight)
        SumQuadRowBlocks<SourceAlpha::Straight>(rows, sums, count);
    else
        SumQuadRowBlocks<SourceAlpha::Premultiplied>(rows, sums, count);
}

void SumBlocks(const std::uint32_t* upper, const std::uint32_t* lower, SourceAlpha alpha, std::uint32_t* sums,
               int count)
{
    if (alpha == SourceAlpha::Straight)
        SumRowBlocks<SourceAlpha::Straight>(upper, lower, sums, count);
    else
        SumRowBlocks<SourceAlpha::Premultiplied>(upper, lower, sums, count);
}

void AddWeightedRows(const std::uint32_t* upper, const std::uint32_t* lower, std::int16_t upperWeight,
                     std::int16_t lowerWeight, SourceAlpha alpha, Totals mode, std::uint32_t* totals, int count)
{
    const __m128i weights = _mm_set1_epi32(std::uint16_t(upperWeight) | std::int32_t(lowerWeight) << 16);
    if (alpha == SourceAlpha::Straight && mode == Totals::Start)
        AddRows<SourceAlpha::Straight, Totals::Start>(upper, lower, weights, totals, count);
    else if (alpha == SourceAlpha::Straight)
        AddRows<SourceAlpha::Straight, Totals::Add>(upper, lower, weights, totals, count);
    else if (mode == Totals::Start)
        AddRows<SourceAlpha::Premultiplied, Totals::Start>(upper, lower, weights, totals, count);
    else
        AddRows<SourceAlpha::Premultiplied, Totals::Add>(upper, lower, weights, totals, count);
}

void PremultiplyRow(const std::uint32_t* source, std::uint32_t* target, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i),
                         PremultiplyFour(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i))));
    for (; i < count; ++i)
        target[i] = PremultipliedPixel(source[i]);
}

std::uint32_t PremultipliedPixel(std::uint32_t pixel)
{
    return std::uint32_t(_mm_cvtsi128_si32(PremultiplyFour(_mm_cvtsi32_si128(int(pixel)))));
}

} // namespace clipview

// SPDX-License-Identifier: MIT
// Block sums added pixel by pixel, wherever each pixel lands.
#include "ScatteredHalving.h"

#include "RowKernels.h"

#include <emmintrin.h>

namespace clipview {

namespace {

constexpr int kNarrowLevels = 4;

} // namespace

ScatteredHalving::ScatteredHalving(int width, int height, int level) : width_(width), height_(height), level_(level)
{
    const std::size_t blocks = std::size_t(width >> level) * std::size_t(height >> level);
    if (level <= kNarrowLevels)
        narrowSums_.assign(4 * blocks, 0);
    else
        wideSums_.assign(4 * blocks, 0);
}

void ScatteredHalving::AddRow(int y, int x0, int step, const std::uint32_t* words, int count, SourceAlpha alpha)
{
    if (alpha == SourceAlpha::Straight) {
        premultiplied_.resize(std::size_t(count));
        PremultiplyRow(words, premultiplied_.data(), count);
        words = premultiplied_.data();
    }
    if (level_ <= kNarrowLevels)
        Add(narrowSums_, y, x0, step, words, count);
    else
        Add(wideSums_, y, x0, step, words, count);
}

template <typename Sum>
void ScatteredHalving::Add(std::vector<Sum>& sums, int y, int x0, int step, const std::uint32_t* words, int count)
{
    Sum* row = sums.data() + 4 * std::size_t(y >> level_) * std::size_t(width_ >> level_);
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0, x = x0; i < count; ++i, x += step) {
        const __m128i channels = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(words[i])), zero);
        Sum* block = row + 4 * std::size_t(x >> level_);
        if constexpr (sizeof(Sum) == 2) {
            const __m128i sum = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(block));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(block), _mm_add_epi16(sum, channels));
        } else {
            const __m128i sum = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(block), _mm_add_epi32(sum, _mm_unpacklo_epi16(channels, zero)));
        }
    }
}

// Rounded as HalvedCopy rounds, by the same code.
PixelBuffer ScatteredHalving::Averages() const
{
    PixelBuffer target(width_ >> level_, height_ >> level_, PixelFormat::Argb32Premultiplied);
    for (int y = 0; y < target.Height(); ++y) {
        const std::size_t first = 4 * std::size_t(y) * std::size_t(target.Width());
        if (level_ <= kNarrowLevels)
            AverageBlocks(narrowSums_.data() + first, level_, target.Row(y), target.Width());
        else
            AverageBlocks(wideSums_.data() + first, level_, target.Row(y), target.Width());
    }
    return target;
}

} // namespace clipview

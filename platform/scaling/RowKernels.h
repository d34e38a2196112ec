// SPDX-License-Identifier: MIT
// Row operations shared by the resampler and halving, four pixels at a time.
#pragma once

#include "RowSource.h"

#include <cstdint>
#include <emmintrin.h>

namespace clipview {

// Whether a weighted row starts a sum or adds to it.
enum class Totals { Start, Add };

// Adds upperWeight * upper + lowerWeight * lower to totals, four 32-bit channels (b, g, r, a)
// per pixel, premultiplying straight rows on the way, each channel rounded to nearest.
// Weighing two rows per multiply-add halves the work of the pass that reads every pixel.
void AddWeightedRows(const std::uint32_t* upper, const std::uint32_t* lower, std::int16_t upperWeight,
                     std::int16_t lowerWeight, SourceAlpha alpha, Totals mode, std::uint32_t* totals, int count);

// Sums each 2 x 2 block of the upper and lower row into four 32-bit channels (b, g, r, a),
// premultiplying straight rows on the way. count, the pixels in a row, is even.
void SumBlocks(const std::uint32_t* upper, const std::uint32_t* lower, SourceAlpha alpha, std::uint32_t* sums,
               int count);

// Sums each 4 x 4 block of four rows into four 32-bit channels (b, g, r, a), premultiplying
// straight rows on the way. count, the pixels in a row, is a multiple of four.
void SumQuadBlocks(const std::uint32_t* const rows[4], SourceAlpha alpha, std::uint32_t* sums, int count);

// Writes count pixels, each the rounded average of one block's four channel sums (b, g, r, a)
// over its 4^level pixels: half that count is added before the shift. The sums take 32 bits a
// channel, or 16 for blocks of up to 16 x 16 pixels.
void AverageBlocks(const std::uint32_t* sums, int level, std::uint32_t* pixels, int count);
void AverageBlocks(const std::uint16_t* sums, int level, std::uint32_t* pixels, int count);

// Premultiplies count straight pixels of source into target.
void PremultiplyRow(const std::uint32_t* source, std::uint32_t* target, int count);

// One 0xAARRGGBB pixel premultiplied, rounded as the row operations above round it.
std::uint32_t PremultipliedPixel(std::uint32_t pixel);

// Packs four 32-bit channel values of at most 255 into one 0xAARRGGBB word, channel 0 lowest.
inline std::uint32_t PackChannels(__m128i channels)
{
    const __m128i words = _mm_packs_epi32(channels, channels);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

} // namespace clipview

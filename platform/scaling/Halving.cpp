// SPDX-License-Identifier: MIT
// Builds the halved copies in one pass over the source, from exact block sums.
#include "Halving.h"

#include "PictureLevels.h"
#include "RowKernels.h"
#include "HeldRows.h"
#include "VectorState.h"

#include <algorithm>
#include <emmintrin.h>

namespace clipview {

// The running sums of one level: the first level sums 2 x 2 blocks of the picture, each deeper
// one adds up two rows of the level above it, pairing neighbouring pixels, so no rounding happens
// before a level's own pixels are written.
struct PicturePyramid::Stage {
    std::vector<std::uint32_t> sums;
    bool halfDone = false;
    int rowsWritten = 0;
};

PicturePyramid::PicturePyramid(const PixelBuffer& source, int finest, int coarsest) : finest_(finest)
{
    HeldRows rows(source);
    Build(rows, coarsest);
}

PicturePyramid::PicturePyramid(RowSource& source, int finest, int coarsest) : finest_(finest)
{
    Build(source, coarsest);
}

void PicturePyramid::Build(RowSource& source, int coarsest)
{
    ClearUpperVectorHalves(); // whatever ran before may have left them set
    const int finest = finest_;
    const int levelCount = std::min(coarsest, HalvingLevels(source.Width(), source.Height()));
    // Without a half-size copy to keep, 4 x 4 blocks are summed straight from the picture rather
    // than summing 2 x 2 blocks and adding those up again.
    const int firstSummed = finest >= 2 && levelCount >= 2 ? 2 : 1;
    std::vector<Stage> stages(levelCount + 1);
    levels_.resize(levelCount);
    for (int level = 1; level <= levelCount; ++level) {
        const int width = source.Width() >> level;
        if (level >= finest)
            levels_[level - 1] = PixelBuffer(width, source.Height() >> level, PixelFormat::Argb32Premultiplied);
        if (level >= firstSummed)
            stages[level].sums.resize(4 * std::size_t(width));
    }
    if (levelCount == 0)
        return;
    const SourceAlpha alpha = source.Alpha();
    const int rowsPerSum = 1 << firstSummed;
    for (int y = 0; y < source.Height(); y += rowsPerSum) {
        if (firstSummed == 2) {
            const std::uint32_t* const rows[4] = {source.Read(y, 0), source.Read(y + 1, 1), source.Read(y + 2, 2),
                                                  source.Read(y + 3, 3)};
            SumQuadBlocks(rows, alpha, stages[2].sums.data(), source.Width());
        } else {
            SumBlocks(source.Read(y, 0), source.Read(y + 1, 1), alpha, stages[1].sums.data(), source.Width());
        }
        Complete(stages, firstSummed);
    }
}

// lower holds the channel sums of one row of the level below, pixel by pixel: four 32-bit
// channels each, so one SSE2 register holds a pixel. Each pixel of this level takes two of them;
// the first of its two rows starts the sums, the second completes them.
void PicturePyramid::AddRow(std::vector<Stage>& stages, int level, const std::vector<std::uint32_t>& lower)
{
    Stage& stage = stages[level];
    auto* sums = reinterpret_cast<__m128i*>(stage.sums.data());
    const auto* pairs = reinterpret_cast<const __m128i*>(lower.data());
    const std::size_t width = stage.sums.size() / 4;
    const bool first = !stage.halfDone;
    for (std::size_t i = 0; i < width; ++i) {
        const __m128i pair = _mm_add_epi32(_mm_loadu_si128(pairs + 2 * i), _mm_loadu_si128(pairs + 2 * i + 1));
        _mm_storeu_si128(sums + i, first ? pair : _mm_add_epi32(_mm_loadu_si128(sums + i), pair));
    }
    stage.halfDone = first;
    if (!first)
        Complete(stages, level);
}

// Each sum covers 4^level source pixels; each channel's rounded average goes back into a byte.
void PicturePyramid::Complete(std::vector<Stage>& stages, int level)
{
    Stage& stage = stages[level];
    const auto* sums = reinterpret_cast<const __m128i*>(stage.sums.data());
    const std::size_t width = stage.sums.size() / 4;
    if (level >= finest_) {
        const int shift = 2 * level;
        const __m128i half = _mm_set1_epi32(1 << (shift - 1));
        const __m128i count = _mm_cvtsi32_si128(shift);
        std::uint32_t* row = levels_[level - 1].Row(stage.rowsWritten++);
        const auto average = [&](std::size_t i) {
            return _mm_srl_epi32(_mm_add_epi32(_mm_loadu_si128(sums + i), half), count);
        };
        // Four pixels to a store: the rows a decode reduces into pass through here.
        std::size_t i = 0;
        for (; i + 4 <= width; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i),
                             _mm_packus_epi16(_mm_packs_epi32(average(i), average(i + 1)),
                                              _mm_packs_epi32(average(i + 2), average(i + 3))));
        for (; i < width; ++i)
            row[i] = PackChannels(average(i));
    }
    if (level + 1 < static_cast<int>(stages.size()))
        AddRow(stages, level + 1, stage.sums);
}

} // namespace clipview

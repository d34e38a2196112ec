// SPDX-License-Identifier: MIT
// Halves in one pass over the source, from exact block sums.
#include "Halving.h"

#include "RowKernels.h"
#include "HeldRows.h"
#include "VectorState.h"

#include <utility>
#include <vector>
#include <emmintrin.h>

namespace clipview {

namespace {

// The running sums of one level: the first level sums 2 x 2 or 4 x 4 blocks of the picture, each
// deeper one adds up two rows of the level above it, pairing neighbouring pixels, so no rounding
// happens before the last level's own pixels are written.
struct Stage {
    std::vector<std::uint32_t> sums;
    bool halfDone = false;
};

class Halver {
public:
    Halver(RowSource& source, int level);
    PixelBuffer Take() { return std::move(target_); }

private:
    void AddRow(int level, const std::vector<std::uint32_t>& lower);
    void Complete(int level);

    std::vector<Stage> stages_;
    PixelBuffer target_;
    int rowsWritten_ = 0;
};

} // namespace

Halver::Halver(RowSource& source, int level) : stages_(level + 1)
{
    // Below the half-size copy, 4 x 4 blocks are summed straight from the picture rather than
    // summing 2 x 2 blocks and adding those up again.
    const int firstSummed = level >= 2 ? 2 : 1;
    target_ = PixelBuffer(source.Width() >> level, source.Height() >> level, PixelFormat::Argb32Premultiplied);
    for (int stage = firstSummed; stage <= level; ++stage)
        stages_[stage].sums.resize(4 * std::size_t(source.Width() >> stage));
    const SourceAlpha alpha = source.Alpha();
    const int rowsPerSum = 1 << firstSummed;
    for (int y = 0; y < source.Height(); y += rowsPerSum) {
        if (firstSummed == 2) {
            const std::uint32_t* const rows[4] = {source.Read(y, 0), source.Read(y + 1, 1), source.Read(y + 2, 2),
                                                  source.Read(y + 3, 3)};
            SumQuadBlocks(rows, alpha, stages_[2].sums.data(), source.Width());
        } else {
            // Rows are read in order: a function's arguments may be evaluated in any.
            const std::uint32_t* upper = source.Read(y, 0);
            const std::uint32_t* lower = source.Read(y + 1, 1);
            SumBlocks(upper, lower, alpha, stages_[1].sums.data(), source.Width());
        }
        Complete(firstSummed);
    }
}

// lower holds the channel sums of one row of the level below, pixel by pixel: four 32-bit
// channels each, so one SSE2 register holds a pixel. Each pixel of this level takes two of them;
// the first of its two rows starts the sums, the second completes them.
void Halver::AddRow(int level, const std::vector<std::uint32_t>& lower)
{
    Stage& stage = stages_[level];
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
        Complete(level);
}

// Each sum of the last level covers 4^level source pixels; each channel's rounded average goes
// back into a byte.
void Halver::Complete(int level)
{
    const Stage& stage = stages_[level];
    if (level + 1 == static_cast<int>(stages_.size()))
        AverageBlocks(stage.sums.data(), level, target_.Row(rowsWritten_++), target_.Width());
    else
        AddRow(level + 1, stage.sums);
}

PixelBuffer HalvedCopy(RowSource& source, int level)
{
    ClearUpperVectorHalves(); // whatever ran before may have left them set
    return Halver(source, level).Take();
}

PixelBuffer HalvedCopy(const PixelBuffer& source, int level)
{
    HeldRows rows(source);
    return HalvedCopy(rows, level);
}

} // namespace clipview

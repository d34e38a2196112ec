// Builds the halved copies in one pass over the source, from exact block sums.
#include "PicturePyramid.h"

#include "PixelRows.h"
#include "RowReader.h"

#include <algorithm>

namespace clipview {

namespace {

// Deep enough to bring the largest picture near screen-icon size, shallow enough that block
// sums of 4^8 pixels stay far inside 32 bits.
constexpr int kMaxLevels = 8;

int CountLevels(int width, int height)
{
    int levels = 0;
    while (levels < kMaxLevels && width > 0 && width % 2 == 0 && height % 2 == 0) {
        width /= 2;
        height /= 2;
        ++levels;
    }
    return levels;
}

} // namespace

// The running sums of one level: each level adds up two rows of the level below, pairing
// neighbouring pixels, so no rounding happens before a level's own pixels are written.
struct PicturePyramid::Stage {
    std::vector<std::uint32_t> sums;
    int rowsAdded = 0;
    int rowsWritten = 0;
};

PicturePyramid::PicturePyramid(const PixelBuffer& source)
{
    const int levelCount = CountLevels(source.Width(), source.Height());
    std::vector<Stage> stages(levelCount + 1);
    for (int level = 1; level <= levelCount; ++level) {
        levels_.emplace_back(source.Width() >> level, source.Height() >> level);
        stages[level].sums.assign(4 * std::size_t(levels_.back().Width()), 0);
    }
    if (levelCount == 0)
        return;
    std::vector<std::uint32_t> rowPairSums(4 * std::size_t(source.Width()));
    RowReader reader(source);
    const SourceAlpha alpha = reader.Alpha(SourceAlpha::Straight);
    for (int y = 0; y < source.Height(); y += 2) {
        AddWeightedRows(reader.Read(y, 0), reader.Read(y + 1, 1), 1, 1, alpha, Totals::Start, rowPairSums.data(),
                        source.Width());
        AddRows(stages, 1, rowPairSums, 2);
    }
}

// lower holds the channel sums of rowCount rows of the level below, pixel by pixel.
void PicturePyramid::AddRows(std::vector<Stage>& stages, int level, const std::vector<std::uint32_t>& lower,
                             int rowCount)
{
    Stage& stage = stages[level];
    for (std::size_t k = 0; k < stage.sums.size(); ++k)
        stage.sums[k] += lower[k + (k & ~std::size_t{3})] + lower[k + (k & ~std::size_t{3}) + 4];
    stage.rowsAdded += rowCount;
    if (stage.rowsAdded < 2)
        return;
    const int shift = 2 * level;
    const std::uint32_t half = std::uint32_t{1} << (shift - 1);
    std::uint32_t* row = levels_[level - 1].Row(stage.rowsWritten++);
    for (std::size_t i = 0; i < stage.sums.size() / 4; ++i) {
        const std::uint32_t* sum = stage.sums.data() + 4 * i;
        row[i] = (sum[0] + half) >> shift | (sum[1] + half) >> shift << 8 | (sum[2] + half) >> shift << 16
                 | (sum[3] + half) >> shift << 24;
    }
    if (level + 1 < static_cast<int>(stages.size()))
        AddRows(stages, level + 1, stage.sums, 1);
    std::fill(stage.sums.begin(), stage.sums.end(), 0);
    stage.rowsAdded = 0;
}

} // namespace clipview

// SPDX-License-Identifier: MIT
// Counting a picture's halvings.
#include "PictureLevels.h"

#include <algorithm>
#include <cstdint>

namespace clipview {

namespace {

// Deep enough to bring the largest picture near screen-icon size, shallow enough that block
// sums of 4^8 pixels stay far inside 32 bits.
constexpr int kMaxLevels = 8;

} // namespace

int HalvingLevels(int width, int height)
{
    int levels = 0;
    while (levels < kMaxLevels && width > 0 && width % 2 == 0 && height % 2 == 0) {
        width /= 2;
        height /= 2;
        ++levels;
    }
    return levels;
}

int CoveringLevel(int width, int height, int coverWidth, int coverHeight)
{
    if (coverWidth <= 0 || coverHeight <= 0)
        return 0;
    // The largest the picture is ever shown in that area is its size fitted into it, proportions
    // kept: a panorama fills a screen's width and a sliver of its height. Rounded up, so the copy
    // is never the smaller.
    const std::int64_t fitWidth = std::min<std::int64_t>(coverWidth, (std::int64_t{coverHeight} * width + height - 1) / height);
    const std::int64_t fitHeight = std::min<std::int64_t>(coverHeight, (std::int64_t{coverWidth} * height + width - 1) / width);
    int level = HalvingLevels(width, height);
    while (level > 0 && ((width >> level) < fitWidth || (height >> level) < fitHeight))
        --level;
    return level;
}

} // namespace clipview

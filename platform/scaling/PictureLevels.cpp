// SPDX-License-Identifier: MIT
// Counting a picture's halvings.
#include "PictureLevels.h"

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
    int level = HalvingLevels(width, height);
    while (level > 0 && ((width >> level) < coverWidth || (height >> level) < coverHeight))
        --level;
    return level;
}

} // namespace clipview

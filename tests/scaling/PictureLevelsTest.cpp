// SPDX-License-Identifier: MIT
// How far a picture may be halved for the area it is shown in.
#include "PictureLevels.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureLevels, CoveringLevelKeepsTheFittedSize)
{
    const struct {
        const char* description;
        int width, height, coverWidth, coverHeight, level;
    } cases[] = {
        {"8K screenshot on a 1080p screen", 7680, 4320, 1920, 1080, 2},
        {"a pixel short of the quarter", 7678, 4320, 1920, 1080, 1},
        {"photo under twice the screen", 2560, 1600, 1920, 1080, 0},
        {"panorama fills the width, a sliver of the height", 16000, 2000, 1920, 1080, 3},
        {"full-page screenshot fills the height", 1920, 12000, 1920, 1080, 3},
        {"picture smaller than the area", 800, 600, 1920, 1080, 0},
        {"sides that do not halve", 7681, 4321, 1920, 1080, 0},
        {"no area given", 7680, 4320, 0, 0, 0},
        {"an area of one pixel", 1024, 1024, 1, 1, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clipview::CoveringLevel(c.width, c.height, c.coverWidth, c.coverHeight), c.level) << c.description;
}

} // namespace

// SPDX-License-Identifier: MIT
// A halved copy holds, for each block of the picture, the rounded average of its premultiplied
// pixels: summed 2 x 2 or 4 x 4 at a time and added up level by level, nothing may round early.
#include "Halving.h"
#include "PictureLevels.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

namespace clipview {
namespace {

// The block's average straight from its definition, each channel rounded half up.
std::uint32_t BlockAverage(const PixelBuffer& source, int left, int top, int side)
{
    std::uint32_t result = 0;
    for (int channel = 0; channel < 4; ++channel) {
        int sum = 0;
        for (int y = top; y < top + side; ++y)
            for (int x = left; x < left + side; ++x)
                sum += Channel(Premultiplied(source.Row(y)[x]), channel);
        result |= std::uint32_t((sum + side * side / 2) / (side * side)) << (8 * channel);
    }
    return result;
}

TEST(Halving, EachPixelIsTheRoundedAverageOfItsBlock)
{
    // Random alpha, so premultiplying and its rounding are part of every block; a size that
    // halves as deep as the halving goes, where the largest blocks' sums are added up longest.
    const PixelBuffer source = MakeRandomPicture(512, 256, 9);
    ASSERT_EQ(HalvingLevels(512, 256), 8);
    for (int level = 1; level <= 8; ++level) {
        const PixelBuffer halved = HalvedCopy(source, level);
        const int side = 1 << level;
        ASSERT_EQ(halved.Width(), 512 / side);
        ASSERT_EQ(halved.Height(), 256 / side);
        EXPECT_EQ(halved.Format(), PixelFormat::Argb32Premultiplied);
        for (int y = 0; y < halved.Height(); ++y)
            for (int x = 0; x < halved.Width(); ++x)
                ASSERT_EQ(halved.Row(y)[x], BlockAverage(source, x * side, y * side, side))
                    << "level " << level << " at " << x << "," << y;
    }
}

} // namespace
} // namespace clipview

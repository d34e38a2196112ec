// SPDX-License-Identifier: MIT
// Pixels added in any order, a column at a time and the rows bottom up, add up to exactly the
// halved copy of the whole picture: in 16-bit sums for small blocks and 32-bit ones for large.
#include "Halving.h"
#include "ScatteredHalving.h"

#include "TestPictures.h"

#include <gtest/gtest.h>
#include <vector>

namespace clipview {
namespace {

TEST(ScatteredHalving, EqualsTheHalvedCopy)
{
    // Widths whose halvings leave a part of four pixels over, at every kind of sum.
    const struct {
        int level;
        int width;
        int height;
    } cases[] = {{1, 38, 6}, {2, 52, 8}, {4, 80, 32}, {5, 96, 64}, {6, 448, 128}};
    for (const auto& test : cases) {
        const PixelBuffer source = MakeRandomPicture(test.width, test.height, 7);
        ScatteredHalving halving(test.width, test.height, test.level);
        for (const int x0 : {1, 0})
            for (int y = test.height - 1; y >= 0; --y) {
                std::vector<std::uint32_t> words;
                for (int x = x0; x < test.width; x += 2)
                    words.push_back(source.Row(y)[x]);
                halving.AddRow(y, x0, 2, words.data(), int(words.size()), SourceAlpha::Straight);
            }
        const PixelBuffer averages = halving.Averages();
        const PixelBuffer expected = HalvedCopy(source, test.level);
        ASSERT_EQ(averages.Width(), expected.Width()) << "level " << test.level;
        ASSERT_EQ(averages.Height(), expected.Height()) << "level " << test.level;
        EXPECT_EQ(averages.Format(), PixelFormat::Argb32Premultiplied);
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x)
                ASSERT_EQ(averages.Row(y)[x], expected.Row(y)[x]) << "level " << test.level << " at " << x << "," << y;
    }
}

} // namespace
} // namespace clipview

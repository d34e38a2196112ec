// SPDX-License-Identifier: MIT
// Tests of ScalePicture: crisp enlargement, exact area averages, alpha, sizes and failures.
#include "ScalePicture.h"

#include "Exception.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace clipview {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kHalfWhite = 0x80FFFFFF;

TEST(ScalePicture, EnlargingRepeatsWholePixelsChosenByTheirCentre)
{
    // Output pixel i shows source pixel floor((i + 1/2) * 2 / size): a centre on the border
    // between two source pixels belongs to the right or lower one.
    const struct {
        int size;
        std::vector<int> sourceOf;
    } cases[] = {{4, {0, 0, 1, 1}}, {5, {0, 0, 1, 1, 1}}, {7, {0, 0, 0, 1, 1, 1, 1}}};
    const PixelBuffer source = MakePicture(2, 2, {kRed, kGreen, kBlue, kHalfWhite});
    for (const auto& test : cases) {
        const PixelBuffer scaled = ScalePicture(source, test.size, test.size);
        ASSERT_EQ(scaled.Width(), test.size);
        ASSERT_EQ(scaled.Height(), test.size);
        for (int y = 0; y < test.size; ++y)
            for (int x = 0; x < test.size; ++x)
                EXPECT_EQ(scaled.Row(y)[x], Premultiplied(source.Row(test.sourceOf[y])[test.sourceOf[x]]))
                    << "size " << test.size << " at " << x << "," << y;
    }
}

TEST(ScalePicture, TwoByTwoBlocksAverageExactlyRoundingHalfUp)
{
    const struct {
        const char* desc;
        std::vector<std::uint32_t> pixels;
        std::uint32_t expected;
    } cases[] = {
        {"a quarter rounds down", {0xFF000001, 0xFF000000, 0xFF000000, 0xFF000000}, 0xFF000000},
        {"a half rounds up", {0xFF000001, 0xFF000001, 0xFF000000, 0xFF000000}, 0xFF000001},
        {"three quarters round up", {0xFF010101, 0xFF010101, 0xFF010101, 0xFF000000}, 0xFF010101},
        {"channels stay apart", {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, 0xFF808080},
    };
    for (const auto& test : cases) {
        const PixelBuffer source =
            MakePicture(2, 2, [&](int x, int y) { return test.pixels[2 * y + x]; });
        EXPECT_EQ(ScalePicture(source, 1, 1).Row(0)[0], test.expected) << test.desc;
    }
}

// A black and white checkerboard holds 127.5 grey on average, which rounds half up to 128.
TEST(ScalePicture, ReducedCheckerboardTurnsUniformGrey)
{
    const PixelBuffer board = MakePicture(8, 8, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000; });
    const PixelBuffer scaled = ScalePicture(board, 2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(scaled.Row(y)[x], 0xFF808080u) << "at " << x << "," << y;
}

TEST(ScalePicture, TransparentPixelsLendNoColour)
{
    const struct {
        const char* desc;
        std::uint32_t left;
        std::uint32_t right;
        std::uint32_t expected;
    } cases[] = {
        {"opaque red beside clear green", kRed, 0x0000FF00, 0x80800000},
        {"half red beside clear white", 0x80FF0000, 0x00FFFFFF, 0x40400000},
        {"half red beside half blue", 0x80FF0000, 0x800000FF, 0x80400040},
    };
    for (const auto& test : cases) {
        const PixelBuffer source = MakePicture(2, 1, {test.left, test.right});
        EXPECT_EQ(ScalePicture(source, 1, 1).Row(0)[0], test.expected) << test.desc;
        // Reduced across, enlarged down: the average is taken per axis.
        const PixelBuffer mixed = ScalePicture(source, 1, 3);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(mixed.Row(y)[0], test.expected) << test.desc << ", row " << y;
    }
}

// Every 8-bit colour under every alpha: the same size must give back each pixel premultiplied.
TEST(ScalePicture, SameSizeIsThePremultipliedPicture)
{
    const PixelBuffer source = MakePicture(256, 256, [](int x, int y) {
        return std::uint32_t(y) << 24 | std::uint32_t(x) << 16 | std::uint32_t(255 - x) << 8 | std::uint32_t(x ^ y);
    });
    const PixelBuffer scaled = ScalePicture(source, 256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(scaled.Row(y)[x], Premultiplied(source.Row(y)[x])) << "at " << x << "," << y;
}

// Odd and coprime sizes, in each combination of enlarged and reduced axes, on noise with
// random alpha: every pixel must match the two-dimensional definition exactly.
TEST(ScalePicture, MatchesTheExactAreaAverage)
{
    const struct {
        int sourceWidth, sourceHeight, width, height;
    } cases[] = {{13, 11, 5, 4}, {13, 11, 7, 3}, {13, 11, 12, 10}, {13, 11, 1, 1}, {13, 11, 4, 17},
                 {13, 11, 29, 6}, {1, 9, 3, 2}, {40, 3, 9, 1}, {6, 6, 4, 4}, {9, 9, 3, 3},
                 {15, 7, 4, 3}};
    for (const auto& test : cases) {
        const PixelBuffer source = MakeRandomPicture(test.sourceWidth, test.sourceHeight, 7);
        const PixelBuffer scaled = ScalePicture(source, test.width, test.height);
        const PixelBuffer expected = ReferenceScale(source, test.width, test.height);
        for (int y = 0; y < test.height; ++y)
            for (int x = 0; x < test.width; ++x)
                ASSERT_EQ(scaled.Row(y)[x], expected.Row(y)[x])
                    << test.sourceWidth << "x" << test.sourceHeight << " to " << test.width << "x" << test.height
                    << " at " << x << "," << y;
    }
}

TEST(ScalePicture, RefusesWhatIsNoPicture)
{
    const PixelBuffer picture = MakePicture(2, 2, {kRed, kRed, kRed, kRed});
    const PixelBuffer empty;
    const struct {
        const char* desc;
        const PixelBuffer& source;
        int width, height;
    } cases[] = {{"an empty source", empty, 2, 2},
                 {"no width", picture, 0, 2},
                 {"negative height", picture, 2, -1},
                 {"over the largest side", picture, kMaxPictureSide + 1, 1}};
    for (const auto& test : cases)
        EXPECT_THROW(ScalePicture(test.source, test.width, test.height), EInvalidGraphic) << test.desc;
}

} // namespace
} // namespace clipview

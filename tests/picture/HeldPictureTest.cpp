// SPDX-License-Identifier: MIT
// Tests of a held picture's views: scaled from the screen's copy, they agree with scaling the
// picture itself.
#include "HeldPicture.h"

#include "Decode.h"
#include "ScalePicture.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace clipview {
namespace {

struct Size {
    int width, height;
};

int LargestDifference(const PixelBuffer& a, const PixelBuffer& b)
{
    int largest = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            for (int c = 0; c < 4; ++c)
                largest = std::max(largest, std::abs(Channel(a.Row(y)[x], c) - Channel(b.Row(y)[x], c)));
    return largest;
}

// At the copy's own size the copy is the answer, and it equals scaling the picture itself; above
// the largest size expected the copy is enlarged; a picture whose sides do not halve evenly is
// its own copy. Noise shows any difference.
TEST(HeldPicture, IsScaledFromTheCopyTheLargestSizeNeeds)
{
    const struct {
        Size source;
        Size largest;
        Size copy;
        Size target;
    } cases[] = {{{32, 16}, {16, 8}, {16, 8}, {16, 8}},  {{32, 16}, {8, 4}, {8, 4}, {8, 4}},
                 {{64, 4}, {16, 1}, {16, 1}, {16, 1}},   {{34, 20}, {17, 10}, {17, 10}, {17, 10}},
                 {{44, 24}, {11, 6}, {11, 6}, {11, 6}},  {{32, 16}, {16, 8}, {16, 8}, {20, 12}},
                 {{32, 16}, {16, 8}, {16, 8}, {64, 40}}, {{33, 16}, {10, 5}, {33, 16}, {10, 5}},
                 {{33, 16}, {10, 5}, {33, 16}, {4, 2}}};
    for (const auto& test : cases) {
        const PixelBuffer source = MakeRandomPicture(test.source.width, test.source.height, 3);
        const PixelBuffer copy = ScalePicture(source, test.copy.width, test.copy.height);
        const PixelBuffer expected = ScalePicture(copy, test.target.width, test.target.height);
        HeldPicture picture(CopyOf(source));
        picture.PrepareForResizing(test.largest.width, test.largest.height);
        const PixelBuffer scaled = picture.Scaled(test.target.width, test.target.height);
        EXPECT_EQ(LargestDifference(scaled, expected), 0)
            << test.source.width << "x" << test.source.height << " to " << test.target.width << "x"
            << test.target.height;
    }
}

// A copy cannot keep detail finer than its blocks, so where a footprint's edge cuts a block the
// copy's average differs from the picture's by the slope across that block, and a halving of the
// copy rounds twice. On a gentle ramp, as in a photographed sky, that stays within one level.
TEST(HeldPicture, SmoothPictureStaysWithinOneLevel)
{
    const Size targets[] = {{16, 12}, {8, 6}, {13, 9}, {25, 17}, {7, 5}, {31, 3}, {5, 23}, {1, 1}};
    const PixelBuffer source = MakePicture(64, 48, [](int x, int y) {
        return std::uint32_t(200 + y / 4) << 24 | std::uint32_t(100 + (x + y) / 8) << 16
               | std::uint32_t(50 + x / 8) << 8 | std::uint32_t(150 - y / 8);
    });
    HeldPicture picture(CopyOf(source));
    picture.PrepareForResizing(16, 12);
    for (const Size& target : targets) {
        const PixelBuffer scaled = picture.Scaled(target.width, target.height);
        ASSERT_EQ(scaled.Width(), target.width);
        ASSERT_EQ(scaled.Height(), target.height);
        EXPECT_LE(LargestDifference(scaled, ScalePicture(source, target.width, target.height)), 1)
            << "to " << target.width << "x" << target.height;
    }
}

// A live resize hands each result back for the next: sizes that fit land in the same memory,
// larger ones in new memory, and every pixel is written either way.
TEST(HeldPicture, ReusedMemoryGivesTheSameResult)
{
    const Size targets[] = {{30, 20}, {12, 7}, {29, 21}, {40, 28}, {3, 2}, {40, 28}};
    HeldPicture picture(MakeRandomPicture(64, 48, 5));
    picture.PrepareForResizing(32, 24);
    PixelBuffer last = picture.Scaled(31, 21);
    std::size_t largest = std::size_t(31) * 21;
    for (const Size& target : targets) {
        const std::uint8_t* before = last.Bytes();
        const bool fits = std::size_t(target.width) * std::size_t(target.height) <= largest;
        last = picture.Scaled(target.width, target.height, std::move(last));
        largest = std::max(largest, std::size_t(target.width) * std::size_t(target.height));
        EXPECT_EQ(last.Bytes() == before, fits) << "to " << target.width << "x" << target.height;
        ASSERT_EQ(last.Width(), target.width);
        ASSERT_EQ(last.Height(), target.height);
        EXPECT_EQ(LargestDifference(last, picture.Scaled(target.width, target.height)), 0)
            << "to " << target.width << "x" << target.height;
    }
}

// Every size is drawn from the one copy the largest size needs, as from the whole picture's
// copy, whether the picture was decoded whole or at that fraction already. Before that copy is
// made, a size finer than the pixels decoded decodes the bytes again, as finely as it needs, and
// is drawn as such a decode is. That the bytes go is measured in HeldMemoryTest.
TEST(HeldPicture, OneCopyServesEverySize)
{
    const std::vector<std::uint8_t> png = EncodePng(MakeRandomPicture(64, 48, 11));
    const auto decodedCovering = [&](Size cover) {
        return HeldPicture("image/png", transfer::Bytes::CopyOf(png), cover.width, cover.height);
    };
    HeldPicture reference(MakeRandomPicture(64, 48, 11));
    reference.PrepareForResizing(16, 12);
    for (const Size decodedFor : {Size{0, 0}, Size{16, 12}}) {
        HeldPicture picture = decodedCovering(decodedFor);
        picture.PrepareForResizing(16, 12);
        for (const Size target : {Size{16, 12}, Size{9, 7}, Size{3, 2}, Size{20, 15}, Size{40, 30}})
            EXPECT_EQ(LargestDifference(picture.Scaled(target.width, target.height),
                                        reference.Scaled(target.width, target.height)),
                      0)
                << "to " << target.width << "x" << target.height << ", decoded for " << decodedFor.width;
    }
    for (const Size target : {Size{20, 15}, Size{40, 30}}) {
        HeldPicture unprepared = decodedCovering({16, 12});
        EXPECT_EQ(LargestDifference(unprepared.Scaled(target.width, target.height),
                                    decodedCovering(target).Scaled(target.width, target.height)),
                  0)
            << "to " << target.width << "x" << target.height << " before the copy";
    }
}

// Where no copy serves the largest size, as for a picture under twice it or with odd sides, every
// view reads the picture itself, whose pixels are still there once its bytes, which could only
// decode the same again, went (HeldMemoryTest measures their going).
TEST(HeldPicture, PictureNoCopyServesIsDrawnFromItsOwnPixels)
{
    for (const Size source : {Size{64, 48}, Size{63, 48}}) {
        const std::vector<std::uint8_t> png = EncodePng(MakeRandomPicture(source.width, source.height, 13));
        HeldPicture picture("image/png", transfer::Bytes::CopyOf(png), 0, 0);
        const Size largest = source.width % 2 ? Size{16, 12} : Size{40, 30};
        picture.PrepareForResizing(largest.width, largest.height);
        const PixelBuffer pixels = MakeRandomPicture(source.width, source.height, 13);
        for (const Size target : {Size{40, 30}, Size{5, 3}})
            EXPECT_EQ(LargestDifference(picture.Scaled(target.width, target.height),
                                        ScalePicture(pixels, target.width, target.height)),
                      0)
                << source.width << " to " << target.width;
    }
}

} // namespace
} // namespace clipview

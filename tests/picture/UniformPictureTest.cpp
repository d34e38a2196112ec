// SPDX-License-Identifier: MIT
// A picture of one colour comes out that colour, exactly, whichever way it is scaled: weights
// that do not add up to one, or a copy premultiplied twice, show on every pixel.
#include "HeldPicture.h"
#include "ScalePicture.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <string>

namespace clipview {
namespace {

// One straight pixel whose premultiplied form rounds every channel differently.
constexpr std::uint32_t kTinted = 0x80C04020;
constexpr std::uint32_t kTintedPremultiplied = 0x80602010;

PixelBuffer ScaledAtOnce(PixelBuffer picture, int width, int height)
{
    return ScalePicture(picture, width, height);
}

// From the screen's copy a quarter of each side needs, where the sides halve that far.
PixelBuffer ScaledFromItsCopy(PixelBuffer pixels, int width, int height)
{
    HeldPicture picture(std::move(pixels));
    picture.PrepareForResizing(picture.Width() / 4, picture.Height() / 4);
    return picture.Scaled(width, height);
}

TEST(UniformPicture, StaysExactlyUniformWhicheverWayItIsScaled)
{
    const struct {
        const char* name;
        PixelBuffer (*scale)(PixelBuffer, int width, int height);
    } ways[] = {{"ScalePicture", ScaledAtOnce}, {"the screen's copy", ScaledFromItsCopy}};
    const struct {
        int sourceWidth, sourceHeight, width, height;
    } cases[] = {{7, 5, 3, 2},    {7, 5, 11, 13},  {7, 5, 3, 13}, {7, 5, 11, 2}, {7, 5, 7, 5},
                 {1, 1, 4, 3},    {7, 5, 1, 1},    {64, 32, 5, 3}, {64, 32, 17, 9}, {64, 32, 1, 1},
                 {64, 32, 100, 3},
                 // A denominator too large to keep exactly, so the weights are rounded.
                 {4099, 3, 2048, 2}};
    for (const auto& way : ways)
        for (const auto& test : cases) {
            const PixelBuffer scaled = way.scale(
                MakePicture(test.sourceWidth, test.sourceHeight, [](int, int) { return kTinted; }), test.width, test.height);
            const std::string desc = std::string(way.name) + ", " + std::to_string(test.sourceWidth) + "x"
                                     + std::to_string(test.sourceHeight) + " to " + std::to_string(test.width)
                                     + "x" + std::to_string(test.height);
            ASSERT_EQ(scaled.Width(), test.width) << desc;
            ASSERT_EQ(scaled.Height(), test.height) << desc;
            for (int y = 0; y < test.height; ++y)
                for (int x = 0; x < test.width; ++x)
                    ASSERT_EQ(scaled.Row(y)[x], kTintedPremultiplied) << desc << " at " << x << "," << y;
        }
}

} // namespace
} // namespace clipview

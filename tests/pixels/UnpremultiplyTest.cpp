// SPDX-License-Identifier: MIT
// A reduced picture comes out premultiplied and is kept straight: premultiplying it again, as the
// scaler does, must give back exactly the averages the reduction made.
#include "PixelBuffer.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

namespace clipview {
namespace {

TEST(Unpremultiply, PremultiplyingAgainGivesBackEveryPixel)
{
    // Every alpha with every colour value it can carry, one pixel each, in the blue channel and,
    // shifted, in red and green.
    PixelBuffer pixels(256, 256, PixelFormat::Argb32Premultiplied);
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int value = 0; value < 256; ++value) {
            const std::uint32_t colour = std::uint32_t(value <= alpha ? value : alpha);
            pixels.Row(alpha)[value] = std::uint32_t(alpha) << 24 | colour << 16 | (colour / 2) << 8 | colour;
        }
    pixels.Unpremultiply();
    ASSERT_EQ(pixels.Format(), PixelFormat::Argb32);
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int value = 0; value < 256; ++value) {
            const std::uint32_t colour = std::uint32_t(value <= alpha ? value : alpha);
            const std::uint32_t premultiplied = std::uint32_t(alpha) << 24 | colour << 16 | (colour / 2) << 8 | colour;
            if (alpha == 0)
                continue; // nothing shows, whatever the colour
            ASSERT_EQ(Premultiplied(pixels.Row(alpha)[value]), premultiplied) << "alpha " << alpha << ", value " << value;
        }
}

} // namespace
} // namespace clipview

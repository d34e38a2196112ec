// SPDX-License-Identifier: MIT
// TIFF and GIF decode through Qt, WebP through libwebp, all to straight pixels.
#include "GifWriter.h"
#include "Decode.h"
#include "DecodeWhole.h"
#include "QtWriter.h"
#include "TestPixels.h"

#include <gtest/gtest.h>

namespace {

// One half-transparent pixel: a reader that leaves it premultiplied shows 0x80800000.
const std::vector<std::uint32_t> kPixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FF0000, 0xFFFFFFFF, 0xFF000000};

struct QtCase {
    const char* type;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> expected;
    int tolerance;
};

TEST(QtImageDecoderTest, DecodesToStraightPixels)
{
    const QtCase cases[] = {
        {"image/tiff", WriteWithQt("tiff", 3, 2, kPixels), kPixels, 1},
        {"image/webp", WriteWithQt("webp", 3, 2, kPixels, 100), kPixels, 0},
        {"image/gif", WriteGif(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {0, 1, 2, 3, 3, 0}),
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF0000}, 0},
    };
    for (const QtCase& test : cases) {
        const clipview::PixelBuffer pixels = DecodeWhole(test.type, test.bytes);
        ASSERT_EQ(pixels.Width(), 3) << test.type;
        ASSERT_EQ(pixels.Height(), 2) << test.type;
        for (std::size_t i = 0; i < test.expected.size(); ++i)
            EXPECT_TRUE(PixelNear(pixels.Data()[i], test.expected[i], test.tolerance))
                << test.type << " pixel " << i << ": " << HexPixels(pixels);
    }
}

// Qt's TIFF reader gives premultiplied rows, converted a strip at a time: every row of a picture
// taller than several strips must land in its own place.
TEST(QtImageDecoderTest, ConvertedPictureKeepsEveryRow)
{
    constexpr int kWidth = 7, kHeight = 150;
    std::vector<std::uint32_t> rows(kWidth * kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
        rows[i] = 0xFF000000u | std::uint32_t(i / kWidth) << 8 | std::uint32_t(i % kWidth) * 30;
    const clipview::PixelBuffer pixels = DecodeWhole("image/tiff", WriteWithQt("tiff", kWidth, kHeight, rows));
    ASSERT_EQ(pixels.Width(), kWidth);
    ASSERT_EQ(pixels.Height(), kHeight);
    EXPECT_EQ(std::vector<std::uint32_t>(pixels.Data(), pixels.Data() + rows.size()), rows);
}

} // namespace

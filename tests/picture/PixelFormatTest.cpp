// SPDX-License-Identifier: MIT
// The scaler reads every pixel format alike: the byte rows PNG pictures inflate to scale exactly
// as the same pixels held as 0xAARRGGBB words, whatever the width leaves for a row's last block.
#include "HeldPicture.h"
#include "ScalePicture.h"

#include "TestPictures.h"

#include <gtest/gtest.h>

#include <string>

namespace clipview {
namespace {

// Makes one picture in two forms, 32-bit words and separate bytes, and requires both to scale to
// identical pixels. InBytes derives the byte form from the words, so the two can differ only in
// layout. Each pair then goes straight through ScalePicture and also through a HeldPicture
// prepared for the target size. Words turns the results into text, so a mismatch prints whole
// pictures.
PixelBuffer InBytes(const PixelBuffer& words, PixelFormat format)
{
    PixelBuffer bytes(words.Width(), words.Height(), format);
    const int size = format == PixelFormat::Rgb24 ? 3 : 4;
    for (int y = 0; y < words.Height(); ++y)
        for (int x = 0; x < words.Width(); ++x) {
            const std::uint32_t pixel = words.Row(y)[x];
            std::uint8_t* sample = bytes.RowBytes(y) + std::size_t(x) * size;
            // Shifting puts red first whatever the machine's byte order: 0x80C04020 becomes C0 40
            // 20, followed by 80 only when there is a fourth byte.
            sample[0] = std::uint8_t(pixel >> 16);
            sample[1] = std::uint8_t(pixel >> 8);
            sample[2] = std::uint8_t(pixel);
            if (size == 4)
                sample[3] = std::uint8_t(pixel >> 24);
        }
    return bytes;
}

// Reads rows as 32-bit words, so it suits scaled results and not what InBytes returns. The line
// break after each row makes pictures of different widths differ in text too.
std::string Words(const PixelBuffer& pixels)
{
    std::string text;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            text += std::to_string(pixels.Row(y)[x]) + (x + 1 == pixels.Width() ? "\n" : " ");
    return text;
}

TEST(PixelFormats, ByteRowsScaleAsWordsDo)
{
    for (const PixelFormat format : {PixelFormat::Rgb24, PixelFormat::Rgba32})
        for (const int width : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 64}) {
            const int height = width == 64 ? 48 : 3;
            const PixelBuffer random = MakeRandomPicture(width, height, unsigned(width));
            // Three bytes cannot hold alpha, so the words compared with Rgb24 are made opaque
            // first; otherwise the two forms would not describe the same picture.
            const PixelBuffer words = format == PixelFormat::Rgba32 ? MakeRandomPicture(width, height, unsigned(width))
                                                                    : MakePicture(width, height, [&](int x, int y) {
                                                                          return random.Row(y)[x] | 0xFF000000u;
                                                                      });
            const PixelBuffer bytes = InBytes(words, format);
            // Held pictures with a screen's copy as large as the target, which halves the sides
            // that halve.
            const auto fromCopy = [](const PixelBuffer& pixels, int targetWidth, int targetHeight) {
                // Held pictures get their own copy because the same pixels are scaled again for
                // the next target.
                HeldPicture picture(CopyOf(pixels));
                picture.PrepareForResizing(targetWidth, targetHeight);
                return picture.Scaled(targetWidth, targetHeight);
            };
            const std::string name = (format == PixelFormat::Rgb24 ? "rgb " : "rgba ") + std::to_string(width);
            // Same size, enlarged, halved to a single row, and about a quarter: 5x3 goes to 5x3,
            // 11x6, 3x1 and 2x1. Adding one keeps narrow pictures from asking for a zero side.
            for (const auto& [targetWidth, targetHeight] :
                 {std::pair{width, height}, {2 * width + 1, 2 * height}, {(width + 1) / 2, 1}, {width / 4 + 1, height / 4 + 1}}) {
                EXPECT_EQ(Words(ScalePicture(bytes, targetWidth, targetHeight)),
                          Words(ScalePicture(words, targetWidth, targetHeight)))
                    << name << " to " << targetWidth << "x" << targetHeight;
                EXPECT_EQ(Words(fromCopy(bytes, targetWidth, targetHeight)),
                          Words(fromCopy(words, targetWidth, targetHeight)))
                    << name << " from a halved copy to " << targetWidth << "x" << targetHeight;
            }
        }
}

} // namespace
} // namespace clipview

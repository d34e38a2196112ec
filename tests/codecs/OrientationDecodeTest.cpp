// SPDX-License-Identifier: MIT
// Pictures stored turned come out of the one decode entry upright, at their upright size, in
// each type that records an orientation; a reduced decode covers the upright cover size, and a
// picture marked upright decodes exactly as one with no mark.
#include "Decode.h"
#include "DecodeWhole.h"
#include "JpegWriter.h"
#include "PngWriter.h"
#include "QtWriter.h"
#include "TagWriter.h"
#include "TestPixels.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Top-left, top-right, bottom-left, bottom-right of the upright picture.
constexpr std::array<std::uint32_t, 4> kOpaque = {0xFFDC1414, 0xFF1414DC, 0xFF14A014, 0xFFC8C814};
constexpr std::array<std::uint32_t, 4> kTranslucent = {0xFFDC1414, 0x801414DC, 0x4014A014, 0xFFC8C814};

// The stored picture of a camera that recorded the orientation: width x height as stored, each
// quadrant flat.
std::vector<std::uint32_t> StoredPixels(int width, int height, int orientation, const std::array<std::uint32_t, 4>& colours)
{
    const std::array<int, 4> stored = StoredQuadrants(orientation);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(colours[std::size_t(stored[std::size_t((y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0))])]);
    return pixels;
}

Bytes RgbSamples(const std::vector<std::uint32_t>& pixels, bool alpha)
{
    Bytes samples;
    for (const std::uint32_t pixel : pixels) {
        samples.insert(samples.end(), {std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel)});
        if (alpha)
            samples.push_back(std::uint8_t(pixel >> 24));
    }
    return samples;
}

struct TypeCase {
    const char* name;
    const char* mimeType;
    const std::array<std::uint32_t, 4>* colours;
    int tolerance; // JPEG rounds in its colour transform
    // The stored picture, tagged with the orientation when one is given.
    Bytes (*write)(int width, int height, int orientation, bool tagged);
};

Bytes TaggedJpeg(int width, int height, int orientation, bool tagged)
{
    const std::vector<std::uint32_t> pixels = StoredPixels(width, height, orientation, kOpaque);
    const Bytes samples = RgbSamples(pixels, false);
    const Bytes jpeg = WriteJpeg({.width = width, .height = height, .fillRow = [&](int y, std::uint8_t* row) {
                                      std::copy_n(&samples[std::size_t(y) * std::size_t(width) * 3], std::size_t(width) * 3, row);
                                  }});
    return tagged ? WithJpegExif(jpeg, OrientationExif(orientation, TiffByteOrder::Big)) : jpeg;
}

template <bool kAlpha>
Bytes TaggedPng(int width, int height, int orientation, bool tagged)
{
    const Bytes png = WritePng({.width = width, .height = height, .colorType = kAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                                .samples = RgbSamples(StoredPixels(width, height, orientation, kAlpha ? kTranslucent : kOpaque), kAlpha)});
    return tagged ? WithPngExif(png, OrientationExif(orientation)) : png;
}

template <bool kAlpha>
Bytes TaggedWebp(int width, int height, int orientation, bool tagged)
{
    const Bytes webp = WriteWithQt("webp", width, height, StoredPixels(width, height, orientation, kAlpha ? kTranslucent : kOpaque), 100);
    return tagged ? WithWebpExif(webp, OrientationExif(orientation)) : webp;
}

template <TiffByteOrder kOrder>
Bytes TaggedTiff(int width, int height, int orientation, bool tagged)
{
    return WriteRgbTiff(width, height, StoredPixels(width, height, orientation, kOpaque), kOrder,
                        tagged ? std::optional<int>(orientation) : std::nullopt);
}

const TypeCase kTypes[] = {
    {"JPEG", "image/jpeg", &kOpaque, 4, TaggedJpeg},
    {"PNG, RGB", "image/png", &kOpaque, 0, TaggedPng<false>},
    {"PNG, RGBA", "image/png", &kTranslucent, 0, TaggedPng<true>},
    {"WebP, opaque", "image/webp", &kOpaque, 0, TaggedWebp<false>},
    {"WebP, with alpha", "image/webp", &kTranslucent, 0, TaggedWebp<true>},
    {"TIFF, little-endian", "image/tiff", &kOpaque, 0, TaggedTiff<TiffByteOrder::Little>},
    {"TIFF, big-endian", "image/tiff", &kOpaque, 0, TaggedTiff<TiffByteOrder::Big>},
};

// Each corner pixel, and the middle of each quadrant, has its upright quadrant's colour.
testing::AssertionResult ShowsUpright(const clipview::PixelBuffer& pixels, int width, int height,
                                      const std::array<std::uint32_t, 4>& colours, int tolerance)
{
    if (pixels.Width() != width || pixels.Height() != height)
        return testing::AssertionFailure() << "decoded " << pixels.Width() << "x" << pixels.Height() << ", upright is "
                                           << width << "x" << height;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const int right = quadrant % 2, bottom = quadrant / 2;
        const int points[][2] = {{right * (width - 1), bottom * (height - 1)},
                                 {width / 4 + right * width / 2, height / 4 + bottom * height / 2}};
        for (const auto& [x, y] : points)
            if (!PixelNear(PixelAt(pixels, x, y), colours[std::size_t(quadrant)], tolerance))
                return testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex << PixelAt(pixels, x, y)
                                                   << ", not " << colours[std::size_t(quadrant)];
    }
    return testing::AssertionSuccess();
}

TEST(OrientationDecode, EveryOrientationComesUpright)
{
    constexpr int kWidth = 48, kHeight = 32;
    for (const TypeCase& type : kTypes)
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const bool sideways = orientation >= 5;
            const Bytes bytes = type.write(sideways ? kHeight : kWidth, sideways ? kWidth : kHeight, orientation, true);
            EXPECT_TRUE(ShowsUpright(DecodeWhole(type.mimeType, bytes), kWidth, kHeight, *type.colours, type.tolerance))
                << type.name << ", orientation " << orientation;
        }
}

TEST(OrientationDecode, MarkedUprightDecodesExactlyAsUnmarked)
{
    for (const TypeCase& type : kTypes) {
        const clipview::PixelBuffer marked = DecodeWhole(type.mimeType, type.write(48, 32, 1, true));
        const clipview::PixelBuffer unmarked = DecodeWhole(type.mimeType, type.write(48, 32, 1, false));
        EXPECT_EQ(marked.Format(), unmarked.Format()) << type.name;
        EXPECT_EQ(HexPixels(marked), HexPixels(unmarked)) << type.name;
    }
}

// The decoders stop at a fraction of the stored picture; the fraction must cover the cover size
// once turned. Both rows of a type hold the same cover size against stored sides swapped: a
// decoder given the cover size unturned would choose a level too coarse for the first and one
// too fine for the second.
TEST(OrientationDecode, ReducedDecodesCoverTheUprightSize)
{
    const struct {
        const char* type;
        int typeRow; // in kTypes
        int storedWidth, storedHeight, orientation;
        int level;
    } cases[] = {
        {"JPEG", 0, 256, 512, 6, 1}, {"JPEG", 0, 512, 256, 8, 2},
        {"PNG", 1, 256, 512, 5, 1},  {"PNG", 1, 512, 256, 7, 2},
        {"WebP", 3, 256, 512, 8, 1}, {"WebP", 3, 512, 256, 6, 2},
    };
    constexpr int kCoverWidth = 200, kCoverHeight = 100;
    for (const auto& test : cases) {
        const TypeCase& type = kTypes[test.typeRow];
        Bytes bytes = type.write(test.storedWidth, test.storedHeight, test.orientation, true);
        const clipview::ReducedPicture reduced = clipview::DecodeImage(type.mimeType, bytes, kCoverWidth, kCoverHeight);
        const std::string what = std::string(test.type) + " stored " + std::to_string(test.storedWidth) + "x" +
                                 std::to_string(test.storedHeight) + ", orientation " + std::to_string(test.orientation);
        EXPECT_EQ(reduced.level, test.level) << what;
        EXPECT_TRUE(ShowsUpright(reduced.pixels, test.storedHeight >> reduced.level, test.storedWidth >> reduced.level,
                                 *type.colours, type.tolerance))
            << what;
    }
}

} // namespace

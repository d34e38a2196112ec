// SPDX-License-Identifier: MIT
// The one decode entry: every type a clipboard may carry reaches its decoder, in the order of
// preference and whatever the case of its name, and the bytes, which decoders may use as working
// space, are as given after every decode, accepted or refused.
#include "BmpWriter.h"
#include "Decode.h"
#include "Exception.h"
#include "GifWriter.h"
#include "JpegWriter.h"
#include "PngChunks.h"
#include "QtWriter.h"
#include "VariedPng.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kRgb = 2;

struct Sample {
    std::string type;
    Bytes bytes;
    int width;
    int height;
};

std::vector<std::uint32_t> Gradient(int width, int height)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(0xFF000000u | std::uint32_t(x * 255 / width) << 16 | std::uint32_t(y * 255 / height) << 8);
    return pixels;
}

// One picture of each clipboard type, most preferred first. The PNG is large enough to halve and
// has its image data in uneven chunks, so both its whole and its reduced decode work within the
// bytes.
std::vector<Sample> Samples()
{
    const Bytes bmp = WriteBmp({.width = 3, .height = 2, .rows = {Bytes(9, 0x40), Bytes(9, 0x80)}});
    const JpegFixture jpeg{.width = 64, .height = 48, .fillRow = [](int y, std::uint8_t* row) {
                               for (int i = 0; i < 3 * 64; ++i)
                                   row[i] = std::uint8_t(i + y);
                           }};
    return {
        {"image/png", WriteVariedPng(1000, 700, kRgb), 1000, 700},
        {"image/bmp", bmp, 3, 2},
        {"image/x-bmp", bmp, 3, 2},
        {"image/x-MS-bmp", bmp, 3, 2},
        {"image/tiff", WriteWithQt("tiff", 64, 48, Gradient(64, 48)), 64, 48},
        {"image/jpeg", WriteJpeg(jpeg), 64, 48},
        {"image/gif", WriteGif(4, 2, {0xFF0000, 0x00FF00}, {0, 1, 1, 0, 1, 0, 0, 1}), 4, 2},
        {"image/webp", WriteWithQt("webp", 64, 48, Gradient(64, 48), 100), 64, 48},
    };
}

std::string Upper(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

TEST(DecodeEntryTest, ClipboardTypesAreListedMostPreferredFirst)
{
    std::vector<std::string> types;
    for (const Sample& sample : Samples())
        types.push_back(sample.type);
    EXPECT_EQ(clipview::ClipboardImageTypes(), types);
}

// Whole when no size is given; for a 1 x 1 view as far reduced as the type allows, yet covering
// the same picture. Type names match in any case, as owners spell them both ways.
TEST(DecodeEntryTest, EveryTypeDecodesAndPutsTheBytesBack)
{
    for (const Sample& sample : Samples())
        for (const std::string& type : {sample.type, Upper(sample.type)}) {
            Bytes bytes = sample.bytes;
            const clipview::ReducedPicture whole = clipview::DecodeImage(type, bytes);
            EXPECT_EQ(whole.level, 0) << type;
            EXPECT_EQ(whole.pixels.Width(), sample.width) << type;
            EXPECT_EQ(whole.pixels.Height(), sample.height) << type;
            EXPECT_EQ(bytes, sample.bytes) << type << ": the bytes were not put back";

            const clipview::ReducedPicture reduced = clipview::DecodeImage(type, bytes, 1, 1);
            EXPECT_EQ(reduced.pixels.Width() << reduced.level, sample.width) << type << ", reduced";
            EXPECT_EQ(reduced.pixels.Height() << reduced.level, sample.height) << type << ", reduced";
            EXPECT_EQ(bytes, sample.bytes) << type << ", reduced: the bytes were not put back";
        }
}

// The PNG fast path joins the image data in place before it finds the stream damaged; libpng must
// then read, and the caller keep, the bytes as they were.
TEST(DecodeEntryTest, RefusedPngIsPutBack)
{
    Bytes damaged = WriteVariedPng(1000, 700, kRgb);
    const std::size_t data = PngChunkAt(damaged, "IDAT");
    damaged.at(data + 8 + PngChunkLength(damaged, data) / 2) ^= 0x55;
    FixPngCrc(damaged, data);
    for (const int cover : {0, 1}) {
        Bytes bytes = damaged;
        EXPECT_THROW(clipview::DecodeImage("image/png", bytes, cover, cover), EInvalidGraphic) << "cover " << cover;
        EXPECT_EQ(bytes, damaged) << "cover " << cover << ": the bytes were not put back";
    }
}

} // namespace

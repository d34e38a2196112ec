// SPDX-License-Identifier: MIT
// Valid JPEGs of each colour space decode to their colours within the loss of compression.
#include "Decode.h"
#include "DecodeWhole.h"
#include "JpegWriter.h"
#include "TestPixels.h"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <span>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

using Kind = JpegFixture::Kind;

// Full quality without subsampling still rounds in the colour transform.
constexpr int kTolerance = 4;

struct JpegCase {
    const char* description;
    Kind kind;
    bool progressive;
    // Samples as stored, one block of 8 x 8 each.
    std::array<std::uint8_t, 4> left;
    std::array<std::uint8_t, 4> right;
    std::uint32_t expectedLeft;
    std::uint32_t expectedRight;
};

const JpegCase kJpegCases[] = {
    {"rgb", Kind::Rgb, false, {200, 40, 40}, {30, 90, 220}, 0xFFC82828, 0xFF1E5ADC},
    {"rgb progressive", Kind::Rgb, true, {200, 40, 40}, {30, 90, 220}, 0xFFC82828, 0xFF1E5ADC},
    {"gray", Kind::Gray, false, {0x30}, {0xC0}, 0xFF303030, 0xFFC0C0C0},
    {"cmyk stored inverted, as Adobe's programs write it", Kind::AdobeCmyk, false, {255, 0, 0, 255},
     {255, 255, 255, 127}, 0xFFFF0000, 0xFF7F7F7F},
    {"cmyk stored plain", Kind::PlainCmyk, false, {0, 255, 255, 0}, {0, 0, 0, 128}, 0xFFFF0000, 0xFF7F7F7F},
    {"ycck", Kind::Ycck, true, {255, 0, 0, 255}, {255, 255, 255, 127}, 0xFFFF0000, 0xFF7F7F7F},
};

// libjpeg's own decode at 1/scale of each side, with its own memory manager: R G B rows.
std::vector<std::uint8_t> DecodeWithLibjpeg(const std::vector<std::uint8_t>& jpeg, unsigned scale)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = scale;
    info.out_color_space = JCS_EXT_RGB;
    jpeg_start_decompress(&info);
    std::vector<std::uint8_t> rows(std::size_t(info.output_width) * info.output_height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows.data() + std::size_t(info.output_scanline) * info.output_width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return rows;
}

// A progressive picture keeps its coefficients in memory the program maps for libjpeg: every
// block of every component must land where libjpeg's own memory would hold it. Many rows of
// blocks, subsampled chroma, and content that differs block by block.
TEST(JpegDecodeTest, ProgressivePictureDecodesAsLibjpegDoes)
{
    constexpr int kWidth = 200, kHeight = 136;
    JpegFixture fixture{.width = kWidth, .height = kHeight, .progressive = true};
    fixture.fillRow = [](int y, std::uint8_t* row) {
        for (int x = 0; x < kWidth; ++x) {
            row[3 * x] = std::uint8_t(x * 7 + y * 3);
            row[3 * x + 1] = std::uint8_t((x / 8 + y / 8) % 2 * 200);
            row[3 * x + 2] = std::uint8_t(x * y);
        }
    };
    const std::vector<std::uint8_t> jpeg = WriteJpeg(fixture);
    for (int level : {0, 1, 3}) {
        std::vector<std::uint8_t> copy = jpeg;
        const clipview::ReducedPicture picture =
            clipview::DecodeImage("image/jpeg", copy, level == 0 ? 0 : kWidth >> level, level == 0 ? 0 : kHeight >> level);
        ASSERT_EQ(picture.level, level);
        const std::vector<std::uint8_t> expected = DecodeWithLibjpeg(jpeg, 1u << level);
        for (int y = 0; y < picture.pixels.Height(); ++y)
            for (int x = 0; x < picture.pixels.Width(); ++x) {
                const std::uint8_t* rgb = &expected[(std::size_t(y) * std::size_t(picture.pixels.Width()) + std::size_t(x)) * 3];
                const std::uint32_t want = 0xFF000000u | std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
                ASSERT_EQ(PixelAt(picture.pixels, x, y), want) << "level " << level << " at " << x << "," << y;
            }
    }
}

TEST(JpegDecodeTest, DecodesEachColourSpaceToItsColours)
{
    for (const JpegCase& test : kJpegCases) {
        const int components = test.kind == Kind::Gray ? 1 : test.kind == Kind::Rgb ? 3 : 4;
        JpegFixture fixture{.width = 16, .height = 8, .kind = test.kind, .progressive = test.progressive};
        fixture.fillRow = [&](int, std::uint8_t* row) {
            for (int x = 0; x < 16; ++x)
                for (int i = 0; i < components; ++i)
                    row[x * components + i] = (x < 8 ? test.left : test.right)[std::size_t(i)];
        };
        const clipview::PixelBuffer pixels = DecodeWhole("image/jpeg", WriteJpeg(fixture));
        ASSERT_EQ(pixels.Width(), 16) << test.description;
        ASSERT_EQ(pixels.Height(), 8) << test.description;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const std::uint32_t expected = x < 8 ? test.expectedLeft : test.expectedRight;
                ASSERT_TRUE(PixelNear(PixelAt(pixels, x, y), expected, kTolerance))
                    << test.description << " at " << x << "," << y << ": " << std::hex << PixelAt(pixels, x, y)
                    << " instead of " << expected;
            }
    }
}

// A picture far larger than the screen is decoded at the coarsest of a half, a quarter or an
// eighth of each side that still covers its size fitted into the screen, with the same colours;
// one whose sides do not halve evenly that far, or with no screen to cover, is decoded whole.
TEST(JpegDecodeTest, DecodesNoFinerThanTheSizeToCover)
{
    const struct {
        int width, height;
        int coverWidth, coverHeight;
        int level;
    } cases[] = {
        {64, 32, 0, 0, 0},   {64, 32, 64, 32, 0}, {64, 32, 65, 8, 2}, {64, 32, 32, 16, 1},
        {64, 32, 30, 9, 1},  {64, 32, 16, 8, 2},  {64, 32, 1, 1, 3},  {40, 24, 5, 3, 3},
        {48, 24, 6, 3, 3},   {24, 9, 2, 1, 0},    {36, 20, 8, 4, 2},
    };
    for (const Kind kind : {Kind::Rgb, Kind::Gray, Kind::AdobeCmyk}) {
        const int components = kind == Kind::Gray ? 1 : kind == Kind::Rgb ? 3 : 4;
        const std::array<std::uint8_t, 4> left = kind == Kind::Gray ? std::array<std::uint8_t, 4>{0x30}
                                                  : kind == Kind::Rgb ? std::array<std::uint8_t, 4>{200, 40, 40}
                                                                      : std::array<std::uint8_t, 4>{255, 0, 0, 255};
        const std::uint32_t expectedLeft = kind == Kind::Gray ? 0xFF303030 : kind == Kind::Rgb ? 0xFFC82828 : 0xFFFF0000;
        for (const auto& c : cases) {
            const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + " covering "
                                     + std::to_string(c.coverWidth) + "x" + std::to_string(c.coverHeight) + ", "
                                     + std::to_string(components) + " components";
            // The left half one colour, the right half white, in whole 8 x 8 blocks where the
            // width allows, so each fraction keeps a solid colour on each side.
            JpegFixture fixture{.width = c.width, .height = c.height, .kind = kind};
            fixture.fillRow = [&](int, std::uint8_t* row) {
                for (int x = 0; x < c.width; ++x)
                    for (int i = 0; i < components; ++i)
                        row[x * components + i] = x < c.width / 2 ? left[std::size_t(i)] : 255;
            };
            std::vector<std::uint8_t> jpeg = WriteJpeg(fixture);
            const clipview::ReducedPicture picture =
                clipview::DecodeImage("image/jpeg", jpeg, c.coverWidth, c.coverHeight);
            EXPECT_EQ(picture.level, c.level) << name;
            ASSERT_EQ(picture.pixels.Width(), c.width >> picture.level) << name;
            ASSERT_EQ(picture.pixels.Height(), c.height >> picture.level) << name;
            const int y = picture.pixels.Height() / 2;
            EXPECT_TRUE(PixelNear(PixelAt(picture.pixels, 0, y), expectedLeft, kTolerance))
                << name << ": " << std::hex << PixelAt(picture.pixels, 0, y);
            EXPECT_TRUE(PixelNear(PixelAt(picture.pixels, picture.pixels.Width() - 1, y), 0xFFFFFFFF, kTolerance))
                << name << ": " << std::hex << PixelAt(picture.pixels, picture.pixels.Width() - 1, y);
        }
    }
}

} // namespace

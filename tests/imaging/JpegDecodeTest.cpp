// SPDX-License-Identifier: MIT
// Valid JPEGs of each colour space decode to their colours within the loss of compression.
#include "ImageDecoder.h"
#include "JpegWriter.h"
#include "TestPixels.h"

#include <array>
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
        const clipview::PixelBuffer pixels = clipview::DecodeImage("image/jpeg", WriteJpeg(fixture));
        ASSERT_EQ(pixels.Width(), 16) << test.description;
        ASSERT_EQ(pixels.Height(), 8) << test.description;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const std::uint32_t expected = x < 8 ? test.expectedLeft : test.expectedRight;
                ASSERT_TRUE(PixelNear(pixels.Pixel(x, y), expected, kTolerance))
                    << test.description << " at " << x << "," << y << ": " << std::hex << pixels.Pixel(x, y)
                    << " instead of " << expected;
            }
    }
}

} // namespace

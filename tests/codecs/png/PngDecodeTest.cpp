// SPDX-License-Identifier: MIT
// Valid PNGs of every colour type, bit depth and interlacing decode to the exact pixels.
#include "Decode.h"
#include "DecodeWhole.h"
#include "PngWriter.h"
#include "TestPixels.h"

#include <gtest/gtest.h>
#include <png.h>

namespace {


// Colours here are 0xAARRGGBB, with alpha not multiplied into the other channels.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

// One picture to write and the pixels it must decode to. Adding a row to the table is enough to
// test another encoding.
struct PngCase {
    const char* description;
    // Samples are the bytes of the rows as PNG stores them: pixels narrower than a byte are packed
    // from the high bits down, and each row starts on a new byte. Three 1-bit pixels therefore
    // take a whole byte, 0xA0 being 1, 0, 1 and five unused bits.
    PngFixture fixture;
    // Row by row from the top, width times height values, also for interlaced pictures.
    std::vector<std::uint32_t> expected;
};

// Gray samples below 8 bits are stretched to the full range: 0x18 at 2 bits is 0, 1, 2, which
// gives 0x00, 0x55, 0xAA. 16-bit samples lose their low byte without rounding, so 0x12FF gives
// 0x12, not 0x13. A transparent pixel keeps its colour under alpha zero, as in 0x00123456, and
// palette entries beyond the end of paletteAlpha are opaque. Alpha becomes opaque only where it is
// zero in the whole picture, so cases expecting a transparent pixel also hold a visible one.
const PngCase kPngCases[] = {
    {"gray 1-bit",
     {.width = 3, .height = 2, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 1, .samples = {0xA0, 0x40}},
     {kWhite, kBlack, kWhite, kBlack, kWhite, kBlack}},
    {"gray 2-bit",
     {.width = 3, .height = 2, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 2, .samples = {0x18, 0xE4}},
     {kBlack, 0xFF555555, 0xFFAAAAAA, kWhite, 0xFFAAAAAA, 0xFF555555}},
    {"gray 4-bit",
     {.width = 3, .height = 2, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 4, .samples = {0x07, 0xF0, 0x12, 0x30}},
     {kBlack, 0xFF777777, kWhite, 0xFF111111, 0xFF222222, 0xFF333333}},
    {"gray 8-bit with a transparent gray",
     {.width = 3, .height = 2, .colorType = PNG_COLOR_TYPE_GRAY, .samples = {0x10, 0x80, 0xF0, 0x00, 0x55, 0xFF},
      .transparentColor = {0x80}},
     {0xFF101010, 0x00808080, 0xFFF0F0F0, kBlack, 0xFF555555, kWhite}},
    {"gray 16-bit keeps the high byte",
     {.width = 3, .height = 2, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 16,
      .samples = {0x12, 0xFF, 0xAB, 0x00, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x80, 0xFE, 0xFF}},
     {0xFF121212, 0xFFABABAB, kWhite, kBlack, 0xFF808080, 0xFFFEFEFE}},
    {"gray and alpha 8-bit",
     {.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY_ALPHA, .samples = {0x10, 0xFF, 0x80, 0x80, 0xF0, 0x00}},
     {0xFF101010, 0x80808080, 0x00F0F0F0}},
    {"gray and alpha 16-bit",
     {.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY_ALPHA, .bitDepth = 16,
      .samples = {0x12, 0xFF, 0xFF, 0xFF, 0xAB, 0xCD, 0x80, 0x7F, 0xFE, 0xFF, 0x00, 0x00}},
     {0xFF121212, 0x80ABABAB, 0x00FEFEFE}},
    {"rgb 8-bit",
     {.width = 3, .height = 2, .colorType = PNG_COLOR_TYPE_RGB,
      .samples = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0x12, 0x34, 0x56, 0, 0, 0, 255, 255, 255}},
     {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, kBlack, kWhite}},
    {"rgb 8-bit with a transparent colour",
     {.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_RGB,
      .samples = {255, 0, 0, 0x12, 0x34, 0x56, 0, 0, 255}, .transparentColor = {0x12, 0x34, 0x56}},
     {0xFFFF0000, 0x00123456, 0xFF0000FF}},
    {"rgb 16-bit",
     {.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_RGB, .bitDepth = 16,
      .samples = {0x12, 0xFF, 0x34, 0x00, 0x56, 0x80, 0xFE, 0xFF, 0, 0, 0, 0, 0x00, 0x01, 0x80, 0x00, 0xFF, 0xFF}},
     {0xFF123456, 0xFFFE0000, 0xFF0080FF}},
    {"rgba 8-bit",
     {.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_RGB_ALPHA,
      .samples = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0}},
     {0xFFFF0000, 0x8000FF00, 0x000000FF}},
    {"rgba 16-bit",
     {.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_RGB_ALPHA, .bitDepth = 16,
      .samples = {0x12, 0xFF, 0x34, 0x00, 0x56, 0x80, 0x80, 0x7F, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF,
                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
     {0x80123456, kBlack, 0x00FFFFFF}},
    {"rgba 8-bit with alpha zero everywhere is made opaque",
     {.width = 2, .height = 1, .colorType = PNG_COLOR_TYPE_RGB_ALPHA, .samples = {0x12, 0x34, 0x56, 0, 255, 0, 0, 0}},
     {0xFF123456, 0xFFFF0000}},
    {"palette 1-bit",
     {.width = 3, .height = 2, .colorType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 1, .samples = {0xA0, 0x40},
      .palette = {0x112233, 0xAABBCC}},
     {0xFFAABBCC, 0xFF112233, 0xFFAABBCC, 0xFF112233, 0xFFAABBCC, 0xFF112233}},
    {"palette 2-bit",
     {.width = 3, .height = 2, .colorType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 2, .samples = {0x18, 0xE4},
      .palette = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080}},
     {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080, 0xFF0000FF, 0xFF00FF00}},
    {"palette 4-bit",
     {.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 4, .samples = {0x20, 0x10},
      .palette = {0x010203, 0x040506, 0x070809}},
     {0xFF070809, 0xFF010203, 0xFF040506}},
    {"palette 8-bit with transparency for some entries",
     {.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_PALETTE, .samples = {0, 1, 2},
      .palette = {0xFF0000, 0x00FF00, 0x0000FF}, .paletteAlpha = {0x00, 0x80}},
     {0x00FF0000, 0x8000FF00, 0xFF0000FF}},
    {"rgb 8-bit interlaced",
     {.width = 3, .height = 2, .colorType = PNG_COLOR_TYPE_RGB, .interlaced = true,
      .samples = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0x12, 0x34, 0x56, 0, 0, 0, 255, 255, 255}},
     {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, kBlack, kWhite}},
    {"palette 2-bit interlaced",
     {.width = 3, .height = 2, .colorType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 2, .interlaced = true,
      .samples = {0x18, 0xE4}, .palette = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080}},
     {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080, 0xFF0000FF, 0xFF00FF00}},
};

// Writes each fixture to PNG bytes, decodes them and compares the result with the table as
// hexadecimal text, so a failure shows both pictures in full.
TEST(PngDecodeTest, DecodesEveryColourTypeToExactPixels)
{
    for (const PngCase& test : kPngCases) {
        const clipview::PixelBuffer pixels = DecodeWhole("image/png", WritePng(test.fixture));
        // A wrong size ends the test here, while wrong pixels below are only recorded and the next
        // case still runs.
        ASSERT_EQ(pixels.Width(), test.fixture.width) << test.description;
        ASSERT_EQ(pixels.Height(), test.fixture.height) << test.description;
        EXPECT_EQ(HexPixels(pixels), HexPixels(test.expected, test.fixture.width)) << test.description;
    }
}

// Every Adam7 pass lands where it belongs: a picture with no two equal pixels, of a size that
// leaves every pass partly filled.
TEST(PngDecodeTest, InterlacedPictureMatchesItsPixels)
{
    // Adam7 works in 8 x 8 tiles; 17 and 13 are not multiples of 8, so the right and bottom tiles
    // are cut off. The header carries no samples, as the rows come from the callback below.
    const PngFixture header{.width = 17, .height = 13, .colorType = PNG_COLOR_TYPE_RGB, .interlaced = true};
    // The sum wraps at 256, yet no two pixels match: 13 * x + 7 * y could repeat only for rows 13
    // apart, or for sums 256 apart, and neither occurs within 17 x 13. Changing the size or the
    // factors means checking this again, or a misplaced pixel could go unnoticed.
    auto sample = [](int x, int y, int channel) { return std::uint8_t(x * 13 + y * 7 + channel * 50); };
    // A row depends only on its y, so the picture is the same in whatever order the rows are asked
    // for.
    const auto bytes = WritePng(header, [&](int y, std::uint8_t* row) {
        for (int x = 0; x < header.width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                row[x * 3 + channel] = sample(x, y, channel);
    });
    // Built from the same formula as the rows, not from the written file, so the two sides share
    // no PNG code. The first two pixels are 0xFF003264 and 0xFF0D3F71.
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < header.height; ++y)
        for (int x = 0; x < header.width; ++x)
            expected.push_back(0xFF000000u | sample(x, y, 0) << 16 | sample(x, y, 1) << 8 | sample(x, y, 2));
    // The plain list of pixels has no shape of its own, so the width is passed along to split it
    // into rows.
    EXPECT_EQ(HexPixels(DecodeWhole("image/png", bytes)), HexPixels(expected, header.width));
}

} // namespace

// SPDX-License-Identifier: MIT
// Valid BMPs of every supported depth, header and row order decode to the exact pixels.
#include "BmpWriter.h"
#include "Decode.h"
#include "DecodeWhole.h"
#include "TestPixels.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kDark = 0xFF112233;
constexpr std::uint32_t kLight = 0xFFAABBCC;

// The blue, green, red bytes of a 24-bit row.
std::vector<std::uint8_t> Bgr(std::initializer_list<std::uint32_t> colours)
{
    std::vector<std::uint8_t> row;
    for (std::uint32_t rgb : colours)
        row.insert(row.end(), {std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16)});
    return row;
}

struct BmpCase {
    const char* description;
    BmpFixture fixture;
    std::vector<std::uint32_t> expected; // top row first
};

const BmpCase kBmpCases[] = {
    {"1-bit palette, rows stored bottom up",
     {.width = 3, .height = 2, .bitCount = 1, .palette = {0x112233, 0xAABBCC}, .rows = {{0xA0}, {0x40}}},
     {kDark, kLight, kDark, kLight, kDark, kLight}},
    {"4-bit palette of three colours",
     {.width = 3, .height = 2, .bitCount = 4, .colorsUsed = 3, .palette = {0xFF0000, 0x00FF00, 0x0000FF},
      .rows = {{0x21, 0x00}, {0x01, 0x20}}},
     {kRed, kGreen, kBlue, kBlue, kGreen, kRed}},
    {"8-bit palette of three colours",
     {.width = 3, .height = 2, .bitCount = 8, .colorsUsed = 3, .palette = {0xFF0000, 0x00FF00, 0x0000FF},
      .rows = {{2, 2, 1}, {0, 1, 2}}},
     {kRed, kGreen, kBlue, kBlue, kBlue, kGreen}},
    {"16-bit 5-5-5",
     {.width = 3, .height = 1, .bitCount = 16, .rows = {{0x00, 0x7C, 0xE0, 0x03, 0x10, 0x00}}},
     {kRed, kGreen, 0xFF000084}},
    {"16-bit 5-6-5 bit fields",
     {.width = 3, .height = 1, .bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F},
      .rows = {{0x00, 0xF8, 0xE0, 0x07, 0x00, 0x04}}},
     {kRed, kGreen, 0xFF008200}},
    {"24-bit, rows stored bottom up",
     {.width = 3, .height = 2, .rows = {Bgr({0x000000, 0xFFFFFF, 0x123456}), Bgr({0xFF0000, 0x00FF00, 0x0000FF})}},
     {kRed, kGreen, kBlue, kBlack, kWhite, 0xFF123456}},
    {"24-bit, rows stored top down",
     {.width = 3, .height = -2, .rows = {Bgr({0x000000, 0xFFFFFF, 0x123456}), Bgr({0xFF0000, 0x00FF00, 0x0000FF})}},
     {kBlack, kWhite, 0xFF123456, kRed, kGreen, kBlue}},
    {"32-bit with alpha in the fourth byte",
     {.width = 3, .height = 1, .bitCount = 32,
      .rows = {{0x80, 0x40, 0x20, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}}},
     {0x80204080, kRed, 0x00FFFFFF}},
    {"32-bit with the fourth byte zero everywhere is opaque",
     {.width = 2, .height = 1, .bitCount = 32, .rows = {{0x56, 0x34, 0x12, 0x00, 0x00, 0x00, 0xFF, 0x00}}},
     {0xFF123456, kRed}},
    {"32-bit bit fields with an alpha mask in a V5 header",
     {.headerSize = 124, .width = 2, .height = 1, .bitCount = 32, .compression = 3,
      .masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
      .rows = {{0x80, 0x12, 0x34, 0x56, 0x00, 0xFF, 0xFF, 0xFF}}},
     {0x80123456, 0x00FFFFFF}},
    {"32-bit bit fields after a plain header ignore the fourth byte",
     {.width = 1, .height = 1, .bitCount = 32, .compression = 3, .masks = {0xFF0000, 0x00FF00, 0x0000FF},
      .rows = {{0x56, 0x34, 0x12, 0x77}}},
     {0xFF123456}},
    {"core header with 3-byte palette entries",
     {.headerSize = 12, .width = 3, .height = 1, .bitCount = 1, .palette = {0x112233, 0xAABBCC}, .rows = {{0x40}}},
     {kDark, kLight, kDark}},
    {"bare DIB, 24-bit",
     {.fileHeader = false, .width = 3, .height = 1, .rows = {Bgr({0xFF0000, 0x00FF00, 0x0000FF})}},
     {kRed, kGreen, kBlue}},
    {"bare DIB with bit fields after the header",
     {.fileHeader = false, .width = 3, .height = 1, .bitCount = 16, .compression = 3,
      .masks = {0xF800, 0x07E0, 0x001F}, .rows = {{0x00, 0xF8, 0xE0, 0x07, 0x00, 0x04}}},
     {kRed, kGreen, 0xFF008200}},
    {"bare DIB with a V4 header and a palette",
     {.fileHeader = false, .headerSize = 108, .width = 3, .height = 1, .bitCount = 8, .colorsUsed = 2,
      .palette = {0x112233, 0xAABBCC}, .rows = {{1, 0, 1}}},
     {kLight, kDark, kLight}},
};

TEST(BmpDecodeTest, DecodesEveryDepthAndHeaderToExactPixels)
{
    for (const BmpCase& test : kBmpCases) {
        const clipview::PixelBuffer pixels = DecodeWhole("image/bmp", WriteBmp(test.fixture));
        const int width = test.fixture.width;
        ASSERT_EQ(pixels.Width(), width) << test.description;
        ASSERT_EQ(pixels.Height(), std::abs(test.fixture.height)) << test.description;
        EXPECT_EQ(HexPixels(pixels), HexPixels(test.expected, width)) << test.description;
    }
}

} // namespace

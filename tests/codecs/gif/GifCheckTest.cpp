// SPDX-License-Identifier: MIT
// GIF data is decoded only when complete: every block inside the data, the trailer present and
// enough LZW codes for every pixel, because Qt would show the rest black.
#include "Exception.h"
#include "GifWriter.h"
#include "Decode.h"
#include "DecodeWhole.h"
#include "TestPixels.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// 16x8, sixteen colours, compressed so the LZW codes grow from five to seven bits. Index
// (x ^ y) in the top half, (x / 4 + y) below; colour i is (16i, 255 - 16i, 37i mod 256).
const Bytes kCompressedGif = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x10, 0x00, 0x08, 0x00, 0xF3, 0x00, 0x00, 0x00, 0xFF, 0x00,
    0x10, 0xEF, 0x25, 0x20, 0xDF, 0x4A, 0x30, 0xCF, 0x6F, 0x40, 0xBF, 0x94, 0x50, 0xAF, 0xB9, 0x60,
    0x9F, 0xDE, 0x70, 0x8F, 0x03, 0x80, 0x7F, 0x28, 0x90, 0x6F, 0x4D, 0xA0, 0x5F, 0x72, 0xB0, 0x4F,
    0x97, 0xC0, 0x3F, 0xBC, 0xD0, 0x2F, 0xE1, 0xE0, 0x1F, 0x06, 0xF0, 0x0F, 0x2B, 0x2C, 0x00, 0x00,
    0x00, 0x00, 0x10, 0x00, 0x08, 0x00, 0x00, 0x04, 0x40, 0x10, 0x04, 0x31, 0x48, 0x31, 0x07, 0x25,
    0xB5, 0x58, 0x73, 0x4F, 0x00, 0x0C, 0x42, 0x41, 0x1C, 0x46, 0x82, 0x2C, 0x4A, 0xC3, 0x3C, 0x0E,
    0x25, 0x61, 0x16, 0xA7, 0x81, 0x1E, 0x29, 0xA2, 0x26, 0xAB, 0xC2, 0x2E, 0x82, 0xD0, 0x52, 0x28,
    0x1A, 0x8E, 0x98, 0x83, 0xB2, 0x68, 0x44, 0x2A, 0x95, 0x88, 0x28, 0x02, 0x99, 0x84, 0x4A, 0x13,
    0xD8, 0xC4, 0x33, 0x73, 0xCD, 0x2A, 0xBE, 0x8A, 0x08, 0x00, 0x3B};
constexpr std::size_t kImageDescriptorAt = 61;
constexpr std::size_t kImageDataAt = 72; // the first sub-block's length byte

// 3x2, four colours, a clear code before every second pixel: 13 + 12 header and colour bytes,
// a 10-byte image descriptor, the code size at 35, then one sub-block of 4 bytes: its length at
// 36, the 3-bit codes from 37.
Bytes SmallGif()
{
    return WriteGif(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {0, 1, 2, 3, 3, 0});
}

Bytes Cut(Bytes bytes, std::size_t length)
{
    bytes.resize(length);
    return bytes;
}

Bytes Insert(Bytes bytes, std::size_t at, const Bytes& extra)
{
    bytes.insert(bytes.begin() + std::ptrdiff_t(at), extra.begin(), extra.end());
    return bytes;
}

Bytes Set(Bytes bytes, std::size_t at, std::uint8_t value)
{
    bytes.at(at) = value;
    return bytes;
}

TEST(GifCheckTest, CompressedGifDecodesToItsPalette)
{
    const clipview::PixelBuffer pixels = DecodeWhole("image/gif", kCompressedGif);
    ASSERT_EQ(pixels.Width(), 16);
    ASSERT_EQ(pixels.Height(), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const unsigned index = y < 4 ? unsigned(x ^ y) : unsigned(x / 4 + y) % 16;
            const std::uint32_t expected = 0xFF000000u | (index * 16) << 16 | (255 - index * 16) << 8 | (index * 37 % 256);
            ASSERT_EQ(pixels.Row(y)[x], expected) << x << "," << y << ": " << HexPixels(pixels);
        }
}

TEST(GifCheckTest, ExtensionsAndPaddingAfterTheEndCodeAreAccepted)
{
    const Bytes graphicControl = {0x21, 0xF9, 4, 0, 0, 0, 0, 0};
    const Bytes comment = {0x21, 0xFE, 2, 'h', 'i', 1, '!', 0};
    const Bytes withExtensions = Insert(Insert(kCompressedGif, kImageDescriptorAt, graphicControl),
                                        kImageDescriptorAt, comment);
    EXPECT_EQ(DecodeWhole("image/gif", withExtensions).Width(), 16);
    // A second sub-block after the end code, as some writers leave.
    const Bytes padded = Insert(kCompressedGif, kCompressedGif.size() - 2, {2, 0, 0});
    EXPECT_EQ(DecodeWhole("image/gif", padded).Width(), 16);
}

// A screen side of zero is the frame's far edge, so a screen of 0 x 0 shows the frame whole.
TEST(GifCheckTest, ZeroScreenShowsTheFrame)
{
    Bytes gif = kCompressedGif;
    std::fill(gif.begin() + 6, gif.begin() + 10, 0);
    const Bytes& zeroScreen = gif;
    const clipview::PixelBuffer pixels = DecodeWhole("image/gif", zeroScreen);
    EXPECT_EQ(pixels.Width(), 16);
    EXPECT_EQ(pixels.Height(), 8);
}

struct GifRefusal {
    const char* description;
    Bytes bytes;
    const char* cause;
};

TEST(GifCheckTest, IncompleteOrDamagedGifIsRefused)
{
    const Bytes gif = kCompressedGif;
    const std::size_t end = gif.size();
    const GifRefusal cases[] = {
        {"cut in the header", Cut(gif, 4), "ends inside the header"},
        {"cut in the screen descriptor", Cut(gif, 10), "ends inside the logical screen descriptor"},
        {"cut in the global colour table", Cut(gif, 40), "ends inside the global colour table"},
        {"cut in the image descriptor", Cut(gif, kImageDescriptorAt + 5), "ends inside an image descriptor"},
        {"cut before the code size", Cut(gif, kImageDataAt - 1), "ends inside an image's LZW code size"},
        {"cut in half", Cut(gif, end / 2 + 30), "ends inside image data"},
        {"cut before the block terminator", Cut(gif, end - 2), "ends inside image data"},
        {"no trailer", Cut(gif, end - 1), "without its trailer"},
        {"cut in an extension", Cut(Insert(gif, kImageDescriptorAt, {0x21, 0xFE, 5, 'a'}), kImageDescriptorAt + 4),
         "ends inside an extension"},
        {"a sub-block longer than the data", Set(gif, kImageDataAt, 0xF0), "ends inside image data"},
        {"a small picture cut in its data", Cut(SmallGif(), 38), "ends inside image data"},
        {"an unknown block", Set(gif, kImageDescriptorAt, 0x2D), "unknown block type 45 at byte 61"},
        {"no image", Insert(Cut(gif, kImageDescriptorAt), kImageDescriptorAt, {0x3B}), "holds no image"},
        {"a GIF87b header", Set(gif, 5, 'b'), "GIF87a or GIF89a"},
        {"a code size of 12", Set(gif, kImageDataAt - 1, 12), "LZW code size of 12"},
        // The sixth code, bits 15-17, turned from 3 into the end code.
        {"the end code halfway", Set(SmallGif(), 39, 0x72), "data for 3 of its 6 pixels"},
        {"the data only one sub-block long", Insert(Cut(Set(gif, kImageDataAt, 8), kImageDataAt + 9), kImageDataAt + 9, {0, 0x3B}),
         "of its 128 pixels"},
        {"a first code past the table", Set(SmallGif(), 37, 0xFF), "impossible LZW code"},
    };
    for (const GifRefusal& test : cases) {
        try {
            DecodeWhole("image/gif", test.bytes);
            ADD_FAILURE() << test.description << ": decoded";
        } catch (const EInvalidGraphic& error) {
            EXPECT_NE(error.Message().find(test.cause), std::string::npos)
                << test.description << ": " << error.Message();
        }
    }
}

} // namespace

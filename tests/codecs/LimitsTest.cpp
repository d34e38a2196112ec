// SPDX-License-Identifier: MIT
// Decompression bombs are refused before their pixels take memory; the largest photos decode.
#include "BmpWriter.h"
#include "Exception.h"
#include "GifWriter.h"
#include "Decode.h"
#include "DecodeWhole.h"
#include "TestPixels.h"
#include "JpegWriter.h"
#include "PngChunks.h"
#include "PngWriter.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Far below what any bomb here would take (3.6 GB for the PNG), far above a decoder's own state.
constexpr long kMostGrowthKilobytes = 64 * 1024;

// The process's peak resident size. CTest runs each test in a process of its own, so the peak
// before a decode is the fixture's.
long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

Bytes PngBomb()
{
    // 30000 x 30000 1-bit gray, all zero: about 110 KB of deflate for 3.6 GB of pixels.
    const PngFixture header{.width = 30000, .height = 30000, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 1,
                            .compressionLevel = 9};
    return WritePng(header, [&](int, std::uint8_t* row) { std::memset(row, 0, PngRowBytes(header)); });
}

Bytes JpegBomb()
{
    JpegFixture fixture{.width = 8, .height = 8};
    fixture.fillRow = [](int, std::uint8_t* row) { std::memset(row, 0x80, 24); };
    Bytes jpeg = WriteJpeg(fixture);
    const std::uint8_t startOfFrame[] = {0xFF, 0xC0};
    auto frame = std::search(jpeg.begin(), jpeg.end(), std::begin(startOfFrame), std::end(startOfFrame));
    // Height, then width, big-endian after the length and precision fields.
    for (std::ptrdiff_t field : {5, 7})
        frame[field] = 0xFF, frame[field + 1] = 0xDC;
    return jpeg;
}

Bytes BmpBomb()
{
    return WriteBmp({.width = 100000, .height = 100000});
}

Bytes GifBomb()
{
    // The screen and the frame both claim 65535 x 65535; Qt would ask for 16 GB.
    Bytes gif = WriteGif(2, 2, {0xFF0000, 0x0000FF}, {0, 1, 1, 0});
    for (std::size_t at : {6, 8, 6 + 7 + 12 + 5, 6 + 7 + 12 + 7})
        gif[at] = gif[at + 1] = 0xFF;
    return gif;
}

// A 2 x 2 frame on a screen of the given size, the screen's sides at bytes 6 and 8.
Bytes GifOnScreen(int width, int height)
{
    Bytes gif = WriteGif(2, 2, {0xFF0000, 0x0000FF}, {0, 1, 1, 0});
    for (auto [at, side] : {std::pair{6, width}, {8, height}}) {
        gif[at] = std::uint8_t(side);
        gif[at + 1] = std::uint8_t(side >> 8);
    }
    return gif;
}

Bytes TallGifScreen()
{
    // Qt reports this screen as 515 x 2, then paints a 112 MB canvas for it.
    return GifOnScreen(515, 54721);
}

struct Bomb {
    const char* name;
    const char* type;
    Bytes (*build)();
};

const Bomb kBombs[] = {
    {"Png30000x30000", "image/png", PngBomb},
    {"JpegHeaderClaims65500x65500", "image/jpeg", JpegBomb},
    {"BmpHeaderClaims100000x100000", "image/bmp", BmpBomb},
    {"GifHeaderClaims65535x65535", "image/gif", GifBomb},
    {"GifScreenClaims515x54721", "image/gif", TallGifScreen},
};

// Names the case in CTest's list instead of dumping its bytes.
void PrintTo(const Bomb& bomb, std::ostream* out)
{
    *out << bomb.name;
}

class BombTest : public testing::TestWithParam<Bomb> {};

TEST_P(BombTest, IsRefusedWithoutTakingItsMemory)
{
    Bytes bytes = GetParam().build();
    const long before = PeakKilobytes();
    EXPECT_THROW(clipview::DecodeImage(GetParam().type, bytes), EInvalidGraphic);
    EXPECT_LT(PeakKilobytes() - before, kMostGrowthKilobytes);
}

INSTANTIATE_TEST_SUITE_P(Limits, BombTest, testing::ValuesIn(kBombs),
                         [](const testing::TestParamInfo<Bomb>& info) { return std::string(info.param.name); });

// A zTXt chunk of 256 MB of zeros in 250 KB, placed before the pixels where libpng keeps the
// text it reads: libpng must stop at its chunk limit.
Bytes CompressedTextBomb()
{
    Bytes data = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    z_stream stream{};
    deflateInit(&stream, 9);
    std::vector<std::uint8_t> zeros(1 << 20), out(1 << 20);
    for (int block = 0; block < 256; ++block) {
        stream.next_in = zeros.data();
        stream.avail_in = uInt(zeros.size());
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, block == 255 ? Z_FINISH : Z_NO_FLUSH);
            data.insert(data.end(), out.data(), stream.next_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    Bytes png = WritePng({.width = 1, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY, .samples = {0x80}});
    InsertPngChunk(png, PngChunkAt(png, "IDAT"), "zTXt", data);
    return png;
}

TEST(LimitsTest, CompressedTextBombIsDroppedAndThePictureKept)
{
    Bytes bytes = CompressedTextBomb();
    const long before = PeakKilobytes();
    const clipview::PixelBuffer pixels = clipview::DecodeImage("image/png", bytes).pixels;
    EXPECT_LT(PeakKilobytes() - before, kMostGrowthKilobytes);
    EXPECT_EQ(PixelAt(pixels, 0, 0), 0xFF808080u);
}

// Qt's picture and ours are the only whole copies: 64 MB each here, where a conversion between
// them would add a third. Qt reports this screen as 2 x 2, its frame's size, yet reads it whole.
TEST(LimitsTest, APictureReadThroughQtExistsAtMostTwice)
{
    constexpr long kPictureKilobytes = 4096L * 4096 * 4 / 1024;
    Bytes gif = GifOnScreen(4096, 4096);
    const long before = PeakKilobytes();
    const clipview::PixelBuffer pixels = clipview::DecodeImage("image/gif", gif).pixels;
    EXPECT_LT(PeakKilobytes() - before, kPictureKilobytes * 5 / 2);
    ASSERT_EQ(pixels.Width(), 4096);
    ASSERT_EQ(pixels.Height(), 4096);
    EXPECT_EQ(PixelAt(pixels, 1, 0), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(pixels, 4095, 4095) >> 24, 0xFFu);
}

// A photo of 8000 x 6000 decodes within the memory limits, progressive JPEG included.
TEST(LimitsTest, LargestPhotoSizesDecode)
{
    constexpr int kWidth = 8000, kHeight = 6000;
    auto sample = [](int x, int y, int channel) { return std::uint8_t(channel == 0 ? x / 32 : channel == 1 ? y / 24 : 0x80); };
    auto fillRow = [&](int y, std::uint8_t* row) {
        for (int x = 0; x < kWidth; ++x)
            for (int channel = 0; channel < 3; ++channel)
                row[x * 3 + channel] = sample(x, y, channel);
    };
    const std::pair<const char*, Bytes> pictures[] = {
        {"image/png", WritePng({.width = kWidth, .height = kHeight, .colorType = PNG_COLOR_TYPE_RGB, .compressionLevel = 1},
                               fillRow)},
        {"image/jpeg", WriteJpeg({.width = kWidth, .height = kHeight, .progressive = true, .fillRow = fillRow})},
    };
    for (const auto& [type, bytes] : pictures) {
        const clipview::PixelBuffer pixels = DecodeWhole(type, bytes);
        ASSERT_EQ(pixels.Width(), kWidth) << type;
        ASSERT_EQ(pixels.Height(), kHeight) << type;
        for (auto [x, y] : {std::pair{0, 0}, {7999, 0}, {4000, 3000}, {7999, 5999}}) {
            const std::uint32_t expected = 0xFF000000u | sample(x, y, 0) << 16 | sample(x, y, 1) << 8 | 0x80;
            EXPECT_NEAR(int(PixelAt(pixels, x, y) >> 16 & 0xFF), int(expected >> 16 & 0xFF), 2) << type << " " << x << "," << y;
            EXPECT_NEAR(int(PixelAt(pixels, x, y) >> 8 & 0xFF), int(expected >> 8 & 0xFF), 2) << type << " " << x << "," << y;
            EXPECT_EQ(PixelAt(pixels, x, y) >> 24, 0xFFu) << type;
        }
    }
}

} // namespace

// SPDX-License-Identifier: MIT
// WebP decodes to exactly the pixels Qt's reader gives: still pictures, lossy and lossless, with
// alpha and without, and an animation's first frame.
#include "Decode.h"
#include "DecodeWhole.h"
#include "QtWriter.h"
#include "TestPixels.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

namespace {

// Soft gradients, under a band of partial transparency as a photo with a shadow would be, or
// opaque.
std::vector<std::uint32_t> Gradient(int width, int height, bool translucent)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // x * 200 / width stays under 200, so alpha never falls below 56 and no pixel loses
            // its colour to full transparency. At width 67 the last column has 255 - 197 = 58.
            const std::uint32_t alpha = translucent && y < height / 3 ? 255u - std::uint32_t(x * 200 / width) : 255u;
            pixels.push_back(alpha << 24 | std::uint32_t(x * 255 / width) << 16 | std::uint32_t(y * 255 / height) << 8 |
                             std::uint32_t((x + y) % 256));
        }
    return pixels;
}

// QBuffer keeps only a pointer to data, so data must live until read() returns. A failed read
// gives a null image, which stays null through the conversion for the caller to check. ARGB32 is
// not premultiplied, so its pixels can be compared as they are.
QImage ReadWithQt(const std::vector<std::uint8_t>& bytes)
{
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "webp");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// An opaque picture is kept at three bytes a pixel.
void ExpectSamePixels(const std::vector<std::uint8_t>& bytes, clipview::PixelFormat format, const char* what)
{
    const QImage expected = ReadWithQt(bytes);
    // A failed ASSERT leaves this function, not the test that called it, so the remaining pictures
    // are still compared.
    ASSERT_FALSE(expected.isNull()) << what;
    const clipview::PixelBuffer pixels = DecodeWhole("image/webp", bytes);
    ASSERT_EQ(pixels.Width(), expected.width()) << what;
    ASSERT_EQ(pixels.Height(), expected.height()) << what;
    EXPECT_EQ(pixels.Format(), format) << what;
    for (int y = 0; y < pixels.Height(); ++y) {
        // Each 32-bit word is 0xAARRGGBB. PixelAt has to give the same form, with alpha 0xFF, for
        // a picture kept at three bytes a pixel.
        const auto* row = reinterpret_cast<const std::uint32_t*>(expected.constScanLine(y));
        for (int x = 0; x < pixels.Width(); ++x)
            ASSERT_EQ(PixelAt(pixels, x, y), row[x]) << what << ": pixel " << x << "," << y << " differs";
    }
}

void Put24(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift : {0, 8, 16})
        out.push_back(std::uint8_t(value >> shift));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift : {0, 8, 16, 24})
        out.push_back(std::uint8_t(value >> shift));
}

// The type must be four characters long. The size field counts the payload alone, without the zero
// that pads an odd one to even length.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& payload)
{
    out.insert(out.end(), type.begin(), type.end());
    Put32(out, std::uint32_t(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    if (payload.size() % 2 != 0)
        out.push_back(0);
}

// The whole VP8L chunk, header included, of a still lossless WebP.
std::vector<std::uint8_t> LosslessChunk(const std::vector<std::uint8_t>& still)
{
    // The first chunk comes after 12 bytes: RIFF, the size and WEBP. The loop ends when too little
    // is left for a chunk header.
    for (std::size_t at = 12; at + 8 <= still.size();) {
        const std::size_t size = still[at + 4] | still[at + 5] << 8 | still[at + 6] << 16 | std::size_t(still[at + 7]) << 24;
        // Takes in the padding byte: a chunk of size 5 ends 14 bytes after its start. The end is
        // held to the file's length below in case that last byte is absent.
        const std::size_t end = at + 8 + size + size % 2;
        if (std::string_view(reinterpret_cast<const char*>(still.data() + at), 4) == "VP8L")
            return {still.begin() + std::ptrdiff_t(at), still.begin() + std::ptrdiff_t(std::min(end, still.size()))};
        at = end;
    }
    // A lossy picture has no such chunk and ends here, which would leave its animation frame
    // without an image.
    return {};
}

// An animation of the given frames, each width x height at the canvas's corner, none blended.
std::vector<std::uint8_t> Animation(int width, int height, const std::vector<std::vector<std::uint8_t>>& frames)
{
    std::vector<std::uint8_t> chunks;
    std::vector<std::uint8_t> header = {0x02 | 0x10, 0, 0, 0}; // animation, alpha
    // VP8X and ANMF store each side less one, so a width of 4 is written as 3.
    Put24(header, std::uint32_t(width - 1));
    Put24(header, std::uint32_t(height - 1));
    PutChunk(chunks, "VP8X", header);
    PutChunk(chunks, "ANIM", {0, 0, 0, 0, 0, 0});
    for (const std::vector<std::uint8_t>& frame : frames) {
        std::vector<std::uint8_t> payload;
        // The frame's x and y come first, then its size, then its duration in milliseconds.
        Put24(payload, 0);
        Put24(payload, 0);
        Put24(payload, std::uint32_t(width - 1));
        Put24(payload, std::uint32_t(height - 1));
        Put24(payload, 100);
        payload.push_back(0x02); // replace, do not blend
        // A frame holds the bare image chunk, so the still file's RIFF header must come off.
        const std::vector<std::uint8_t> image = LosslessChunk(frame);
        payload.insert(payload.end(), image.begin(), image.end());
        PutChunk(chunks, "ANMF", payload);
    }
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
    // The size counts the four letters WEBP and the chunks, but not RIFF or the size field itself,
    // so the chunks are built first.
    Put32(file, std::uint32_t(4 + chunks.size()));
    file.insert(file.end(), {'W', 'E', 'B', 'P'});
    file.insert(file.end(), chunks.begin(), chunks.end());
    return file;
}

TEST(WebpDecodeTest, StillPicturesMatchQtsReader)
{
    // Both sides are odd and no multiple of 16, so the lossy pictures end in partly filled blocks
    // and halved colour planes that do not divide evenly.
    constexpr int kWidth = 67, kHeight = 45;
    using clipview::PixelFormat;
    const struct {
        bool translucent;
        int quality;
        PixelFormat format;
        const char* what;
    } cases[] = {{true, 60, PixelFormat::Argb32, "lossy"},
                 {true, 100, PixelFormat::Argb32, "lossless"},
                 {false, 60, PixelFormat::Rgb24, "lossy, opaque"},
                 {false, 100, PixelFormat::Rgb24, "lossless, opaque"}};
    for (const auto& test : cases)
        ExpectSamePixels(WriteWithQt("webp", kWidth, kHeight, Gradient(kWidth, kHeight, test.translucent), test.quality),
                         test.format, test.what);
}

// The average of each channel over the side x side block at x, y.
std::uint32_t BlockAverage(const QImage& image, int x, int y, int side)
{
    // Adding half the block's area before dividing rounds to the nearest: for 10, 11, 11 and 11,
    // (43 + 2) / 4 gives 11 where plain division would give 10.
    std::uint32_t average = 0;
    for (int shift : {0, 8, 16, 24}) {
        int sum = 0;
        for (int dy = 0; dy < side; ++dy)
            for (int dx = 0; dx < side; ++dx)
                sum += int(image.pixel(x * side + dx, y * side + dy) >> shift & 0xFF);
        average |= std::uint32_t((sum + side * side / 2) / (side * side)) << shift;
    }
    return average;
}

// An opaque picture larger than the size to cover is scaled down as it decodes, to the halving
// that still covers that size, each pixel its block's average; a translucent one stays whole.
TEST(WebpDecodeTest, OpaquePictureDecodesNoFinerThanTheSizeToCover)
{
    constexpr int kWidth = 64, kHeight = 48;
    // For 16x12, level 2 fits exactly. For 17x13 that level is too small both ways, so level 1
    // gives 32x24. For 8x7, level 3 gives 8x6: one side reaching the size is enough, as the
    // picture fitted into 8x7 is no larger. A size of 0x0 asks for no reduction.
    const struct {
        bool translucent;
        int coverWidth, coverHeight;
        int level;
    } cases[] = {{false, 16, 12, 2}, {false, 17, 13, 1}, {false, 8, 7, 3}, {false, 64, 48, 0},
                 {false, 0, 0, 0},   {true, 16, 12, 0}};
    for (const auto& test : cases) {
        const std::vector<std::uint8_t> bytes =
            WriteWithQt("webp", kWidth, kHeight, Gradient(kWidth, kHeight, test.translucent), 100);
        const QImage whole = ReadWithQt(bytes);
        std::vector<std::uint8_t> copy = bytes;
        const clipview::ReducedPicture reduced =
            clipview::DecodeImage("image/webp", copy, test.coverWidth, test.coverHeight);
        const std::string what = std::to_string(test.coverWidth) + "x" + std::to_string(test.coverHeight)
                                 + (test.translucent ? ", translucent" : "");
        ASSERT_EQ(reduced.level, test.level) << what;
        ASSERT_EQ(reduced.pixels.Width(), kWidth >> test.level) << what;
        ASSERT_EQ(reduced.pixels.Height(), kHeight >> test.level) << what;
        // Both sides of the picture divide by 8, so the blocks fill it exactly at each level
        // tested. The tolerance of 1 leaves room for different rounding.
        for (int y = 0; y < reduced.pixels.Height(); ++y)
            for (int x = 0; x < reduced.pixels.Width(); ++x)
                ASSERT_TRUE(PixelNear(PixelAt(reduced.pixels, x, y), BlockAverage(whole, x, y, 1 << test.level), 1))
                    << what << ": pixel " << x << "," << y;
    }
}

TEST(WebpDecodeTest, AnimationShowsItsFirstFrame)
{
    // Twelve pixels fill one 4x3 frame. The second frame replaces the first completely, so a
    // decoder that went on to it would show green.
    const std::vector<std::uint32_t> red(12, 0xFFFF0000), green(12, 0xFF00FF00);
    const std::vector<std::uint8_t> animation =
        Animation(4, 3, {WriteWithQt("webp", 4, 3, red, 100), WriteWithQt("webp", 4, 3, green, 100)});
    const clipview::PixelBuffer pixels = DecodeWhole("image/webp", animation);
    ASSERT_EQ(pixels.Width(), 4);
    ASSERT_EQ(pixels.Height(), 3);
    // Reads twelve whole words from Data(), which needs four-byte pixels and no gap between rows.
    EXPECT_TRUE(std::all_of(pixels.Data(), pixels.Data() + 12, [](std::uint32_t pixel) { return pixel == 0xFFFF0000; }));
}

} // namespace

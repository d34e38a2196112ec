// SPDX-License-Identifier: MIT
// The embedded icon decodes, image for image and pixel for pixel, as Qt's own icon reader reads
// it; damaged icons are refused.
#include "Exception.h"
#include "IconDecoder.h"
#include "TestPixels.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRgb>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the icon file named at build time by CLIPVIEW_ICON_FILE. A file that can't be opened gives
// empty bytes instead of an exception, so each caller asserts that the result isn't empty before
// decoding it.
Bytes ProgramIcon()
{
    QFile file(CLIPVIEW_ICON_FILE);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

TEST(IconDecoder, ReadsEveryImageAsQtDoes)
{
    const Bytes icon = ProgramIcon();
    ASSERT_FALSE(icon.empty());
    const std::vector<clipview::PixelBuffer> images = clipview::DecodeIcon(icon);
    ASSERT_EQ(images.size(), 5u);

    // QBuffer reads through a pointer to this array, so the array must outlive both the device and
    // the reader.
    QByteArray data(reinterpret_cast<const char*>(icon.data()), qsizetype(icon.size()));
    QBuffer device(&data);
    QImageReader reader(&device, "ico");
    for (std::size_t i = 0; i < images.size(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(int(i)));
        // Qt's reader keeps bitmaps premultiplied, so the two meet there.
        const QImage expected = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Converting a null image gives a null image, so this one check after the conversion also
        // catches a failed read.
        ASSERT_FALSE(expected.isNull()) << reader.errorString().toStdString();
        ASSERT_EQ(images[i].Width(), expected.width()) << "image " << i;
        ASSERT_EQ(images[i].Height(), expected.height()) << "image " << i;
        for (int y = 0; y < expected.height(); ++y) {
            // The premultiplied format stores 32 bits per pixel, which is what lets a scan line be
            // read as QRgb values.
            const auto* row = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            for (int x = 0; x < expected.width(); ++x)
                ASSERT_EQ(qPremultiply(PixelAt(images[i], x, y)), row[x]) << "image " << i << " at " << x << "," << y;
        }
    }
}

// The first bytes of the data; length must not exceed the data's size, since the end iterator
// isn't checked.
Bytes Cut(const Bytes& bytes, std::size_t length)
{
    return Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
}

// A copy with one little-endian 16-bit field changed.
Bytes With16(Bytes bytes, std::size_t at, std::uint16_t value)
{
    // Low byte first: 960, which is 0x03C0, is stored as C0 03.
    bytes.at(at) = std::uint8_t(value);
    bytes.at(at + 1) = std::uint8_t(value >> 8);
    return bytes;
}

TEST(IconDecoder, DamagedIconsAreRefused)
{
    const Bytes icon = ProgramIcon();
    ASSERT_FALSE(icon.empty());
    // The second entry is the 48-pixel bitmap; its offset field is at 6 + 16 + 12.
    const std::size_t bitmap = std::size_t(icon[34]) | std::size_t(icon[35]) << 8;
    // Each case breaks one thing. Five bytes end inside the 6-byte directory header, and 6 + 16 *
    // 4 = 70 bytes hold only four of the five entries. A bitmap's height field counts the colour
    // rows and the mask rows together, 96 for 48 pixels, so 97 can't be halved and 960 claims 480
    // rows.
    const struct {
        const char* description;
        Bytes bytes;
    } cases[] = {
        {"no data", {}},
        {"a cut directory", Cut(icon, 5)},
        {"entries past the end", Cut(icon, 6 + 16 * 4)},
        {"the last image cut short", Cut(icon, icon.size() - 1)},
        {"not an icon directory", With16(icon, 2, 2)},
        {"a 24-bit bitmap", With16(icon, bitmap + 14, 24)},
        {"an odd doubled height", With16(icon, bitmap + 8, 97)},
        {"rows past the end", With16(icon, bitmap + 8, 960)},
    };
    for (const auto& test : cases)
        EXPECT_THROW(clipview::DecodeIcon(test.bytes), EInvalidGraphic) << test.description;
}

} // namespace

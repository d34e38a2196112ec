// SPDX-License-Identifier: MIT
// Reads one picture through QImageReader with the program's size limits.
#include "QtImageDecoder.h"

#include "Exception.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <string>

namespace clipview {

namespace {

// Qt's own cap (256 MB by default) is below the largest picture the program accepts.
constexpr int kAllocationLimitMegabytes = int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1;

std::string Text(const QString& text)
{
    return text.toStdString();
}

// Qt's straight and opaque 32-bit rows are already the buffer's 0xAARRGGBB words; any other
// format is converted a strip at a time, so the picture never exists three times whole.
PixelBuffer CopyPixels(const QImage& image)
{
    constexpr int kStripRows = 64;
    PixelBuffer pixels(image.width(), image.height());
    const bool direct = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32;
    // Opaque rows get their alpha set, as Qt's own conversion does.
    const std::uint32_t alpha = image.format() == QImage::Format_RGB32 ? 0xFF000000u : 0;
    for (int top = 0; top < pixels.Height(); top += kStripRows) {
        const int rows = std::min(kStripRows, pixels.Height() - top);
        const QImage strip = direct ? image : image.copy(0, top, pixels.Width(), rows).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < rows; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(strip.constScanLine(direct ? top + y : y));
            std::transform(row, row + pixels.Width(), pixels.Row(top + y), [alpha](std::uint32_t pixel) { return pixel | alpha; });
        }
    }
    return pixels;
}

} // namespace

PixelBuffer DecodeWithQt(const char* format, std::span<const std::uint8_t> bytes)
{
    // Qt's GIF reader reports the first frame's sides where the screen's are larger; the GIF
    // check before it has already held the screen to the limits.
    const bool gif = std::strcmp(format, "gif") == 0;
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer device;
    device.setData(data);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, format);
    // The MIME type names the format; content that is something else is refused, not guessed at.
    reader.setDecideFormatFromContent(false);
    // DecodeImage turns the picture by its own reading of the tags; turned here too, it would turn twice.
    reader.setAutoTransform(false);
    if (!reader.canRead())
        throw EInvalidGraphic(std::string("the data is no ") + format + " picture");
    const QSize size = reader.size();
    if (!size.isValid())
        throw EInvalidGraphic(std::string("the ") + format + " reader cannot tell the picture's size");
    CheckPictureSize(size.width(), size.height());
    QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), kAllocationLimitMegabytes));
    const QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic(Text(reader.errorString()));
    if (!gif && image.size() != size)
        throw EInvalidGraphic("the " + std::string(format) + " reader produced a picture of another size");
    return CopyPixels(image);
}

ReducedPicture DecodeTiff(std::span<std::uint8_t> bytes, int /*coverWidth*/, int /*coverHeight*/)
{
    return {DecodeWithQt("tiff", bytes)};
}

} // namespace clipview

// Reads one picture through QImageReader with the program's size limits.
#include "QtImageDecoder.h"

#include "../Exception.h"
#include "GifCheck.h"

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

PixelBuffer CopyPixels(const QImage& image)
{
    // Format_ARGB32 is straight 0xAARRGGBB in native order, the buffer's own layout.
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    PixelBuffer pixels(straight.width(), straight.height());
    for (int y = 0; y < pixels.Height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(straight.constScanLine(y));
        std::copy(row, row + pixels.Width(), pixels.Row(y));
    }
    return pixels;
}

} // namespace

PixelBuffer DecodeWithQt(const char* format, std::span<const std::uint8_t> bytes)
{
    // Qt's GIF reader draws what a cut stream lacks in black instead of failing.
    if (std::strcmp(format, "gif") == 0)
        CheckGifStructure(bytes);
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer device;
    device.setData(data);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, format);
    // The MIME type names the format; content that is something else is refused, not guessed at.
    reader.setDecideFormatFromContent(false);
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
    if (image.size() != size)
        throw EInvalidGraphic("the " + std::string(format) + " reader produced a picture of another size");
    return CopyPixels(image);
}

} // namespace clipview

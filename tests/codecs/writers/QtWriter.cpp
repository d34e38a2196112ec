// SPDX-License-Identifier: MIT
// Writes fixtures through Qt's image writers.
#include "QtWriter.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <stdexcept>

// Copies the pixels into an ARGB32 QImage and has QImageWriter encode it into a byte array, which
// is returned as a vector. The pixels must number at least width times height; a format Qt cannot
// write throws, with Qt's own reason.
std::vector<std::uint8_t> WriteWithQt(const char* format, int width, int height,
                                      const std::vector<std::uint32_t>& pixels, int quality)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, pixels[std::size_t(y * width + x)]);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        throw std::logic_error("Qt cannot write the fixture: " + writer.errorString().toStdString());
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

// SPDX-License-Identifier: MIT
// Writes quadrant pictures with Qt, then puts EXIF data where each type keeps it.
#include "TaggedPictures.h"

#include "PictureFiles.h"
#include "TagWriter.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <array>
#include <fstream>
#include <stdexcept>
#include <string>

namespace clipview::systemtest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Flat quadrants, stored in the order given: JPEG keeps their colours, as blocks of 16 pixels
// never straddle two of them at the sizes the tests use.
Bytes Encoded(const std::filesystem::path& file, QSize size, const std::array<int, 4>& stored)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int quadrant = (y >= size.height() / 2 ? 2 : 0) + (x >= size.width() / 2 ? 1 : 0);
            image.setPixel(x, y, kQuadrantColours[std::size_t(stored[std::size_t(quadrant)])].rgb());
        }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    const std::string extension = file.extension().string();
    QImageWriter writer(&buffer, extension == ".jpg" ? "jpeg" : extension == ".webp" ? "webp" : "png");
    // JPEG at a quality that keeps flat colours within the checks' tolerance; WebP lossless.
    if (extension != ".png")
        writer.setQuality(extension == ".jpg" ? 95 : 100);
    if (!writer.write(image))
        throw std::runtime_error("cannot write " + file.string() + ": " + writer.errorString().toStdString());
    return Bytes(data.begin(), data.end());
}

void WriteWithExif(const std::filesystem::path& file, const Bytes& picture, const Bytes& tiff)
{
    const std::string extension = file.extension().string();
    const Bytes tagged = extension == ".jpg"    ? WithJpegExif(picture, tiff)
                         : extension == ".webp" ? WithWebpExif(picture, tiff)
                                                : WithPngExif(picture, tiff);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(tagged.data()), std::streamsize(tagged.size()));
}

} // namespace

void MakeTurnedQuadrantPicture(const std::filesystem::path& file, QSize upright, int orientation)
{
    const QSize stored = orientation >= 5 ? upright.transposed() : upright;
    WriteWithExif(file, Encoded(file, stored, StoredQuadrants(orientation)), OrientationExif(orientation));
}

void MakeQuadrantPictureWithExif(const std::filesystem::path& file, QSize size, const Bytes& tiff)
{
    WriteWithExif(file, Encoded(file, size, {0, 1, 2, 3}), tiff);
}

} // namespace clipview::systemtest

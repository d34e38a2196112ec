// SPDX-License-Identifier: MIT
// Builds test pictures and computes the reference average the slow, obvious way.
#include "TestPictures.h"

#include <cstring>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <random>
#include <vector>

namespace clipview {

namespace {

struct Overlap {
    int index;
    std::int64_t amount;
};

// Source pixels under output i and how much of each, in units where a source pixel is target
// long and an output pixel source long; a single pixel with amount 1 on enlarged axes.
std::vector<Overlap> Footprint(int i, int source, int target)
{
    if (target >= source)
        return {{static_cast<int>((2 * std::int64_t(i) + 1) * source / (2 * std::int64_t(target))), 1}};
    std::vector<Overlap> overlaps;
    const std::int64_t begin = std::int64_t(i) * source;
    const std::int64_t end = begin + source;
    for (std::int64_t j = 0; j < source; ++j) {
        const std::int64_t amount = std::min((j + 1) * target, end) - std::max(j * target, begin);
        if (amount > 0)
            overlaps.push_back({static_cast<int>(j), amount});
    }
    return overlaps;
}

std::int64_t Total(const std::vector<Overlap>& overlaps)
{
    std::int64_t total = 0;
    for (const Overlap& overlap : overlaps)
        total += overlap.amount;
    return total;
}

} // namespace

PixelBuffer MakePicture(int width, int height, const std::function<std::uint32_t(int x, int y)>& pixel)
{
    PixelBuffer picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Row(y)[x] = pixel(x, y);
    return picture;
}

PixelBuffer MakePicture(int width, int height, std::initializer_list<std::uint32_t> pixels)
{
    return MakePicture(width, height, [&](int x, int y) { return pixels.begin()[y * width + x]; });
}

PixelBuffer MakeRandomPicture(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    return MakePicture(width, height, [&](int, int) { return static_cast<std::uint32_t>(random()); });
}

PixelBuffer CopyOf(const PixelBuffer& picture)
{
    PixelBuffer copy(picture.Width(), picture.Height(), picture.Format());
    std::memcpy(copy.Bytes(), static_cast<const void*>(picture.RowBytes(0) - (picture.HoldsWords() ? 0 : 1)),
                picture.ByteSize());
    return copy;
}

std::uint32_t Premultiplied(std::uint32_t straight)
{
    const std::uint32_t alpha = straight >> 24;
    std::uint32_t result = alpha << 24;
    for (int c = 0; c < 3; ++c)
        result |= (2 * alpha * Channel(straight, c) + 255) / 510 << (8 * c);
    return result;
}

PixelBuffer ReferenceScale(const PixelBuffer& source, int width, int height)
{
    PixelBuffer target(width, height);
    for (int y = 0; y < height; ++y) {
        const std::vector<Overlap> rows = Footprint(y, source.Height(), height);
        for (int x = 0; x < width; ++x) {
            const std::vector<Overlap> columns = Footprint(x, source.Width(), width);
            const std::int64_t area = Total(rows) * Total(columns);
            std::uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c) {
                std::int64_t sum = 0;
                for (const Overlap& row : rows)
                    for (const Overlap& column : columns)
                        sum += row.amount * column.amount
                               * Channel(Premultiplied(source.Row(row.index)[column.index]), c);
                pixel |= static_cast<std::uint32_t>((2 * sum + area) / (2 * area)) << (8 * c);
            }
            target.Row(y)[x] = pixel;
        }
    }
    return target;
}

int Channel(std::uint32_t pixel, int channel)
{
    return pixel >> (8 * channel) & 0xFF;
}

std::vector<std::uint8_t> EncodePng(const PixelBuffer& picture, PngCompression compression)
{
    const QImage image(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                       qsizetype(picture.Width()) * 4, QImage::Format_ARGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Qt's quality 100 is zlib's level 0; -1 its default.
    image.save(&buffer, "PNG", compression == PngCompression::Stored ? 100 : -1);
    return {png.begin(), png.end()};
}

} // namespace clipview

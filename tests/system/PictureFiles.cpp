// SPDX-License-Identifier: MIT
// Writing the pictures the clipboard tests offer.
#include "PictureFiles.h"

#include "SystemHarness.h"

#include <QImage>
#include <QImageWriter>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

namespace clipview::systemtest {
namespace {

std::string Hex(QColor colour)
{
    return colour.name().toStdString();
}

void AppendBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xff));
}

void AppendChunk(std::string& out, const char* type, const std::string& data)
{
    AppendBigEndian(out, std::uint32_t(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    AppendBigEndian(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

} // namespace

void MakeQuadrantPicture(const std::filesystem::path& file, QSize size)
{
    const std::string half = std::to_string(size.width() / 2) + "x" + std::to_string(size.height() / 2);
    const CommandResult made = RunCommand(
        {"/usr/bin/convert", "-size", half, "xc:" + Hex(kQuadrantColours[0]), "xc:" + Hex(kQuadrantColours[1]),
         "+append", "(", "-size", half, "xc:" + Hex(kQuadrantColours[2]), "xc:" + Hex(kQuadrantColours[3]),
         "+append", ")", "-append", "-quality", "95", file.string()},
        120s);
    if (made.status.code != 0)
        throw std::runtime_error("convert failed: " + made.errors);
}

void MakeSolidPicture(const std::filesystem::path& file, QSize size, QColor colour)
{
    const std::string extent = std::to_string(size.width()) + "x" + std::to_string(size.height());
    const CommandResult made = RunCommand({"/usr/bin/convert", "-size", extent, "xc:" + Hex(colour), file.string()}, 120s);
    if (made.status.code != 0)
        throw std::runtime_error("convert failed: " + made.errors);
}

void MakeNoisyQuadrantPicture(const std::filesystem::path& file, QSize size, std::array<int, 4> alphas,
                              PngCompression compression)
{
    const bool opaque = std::ranges::all_of(alphas, [](int alpha) { return alpha == 255; });
    QImage image(size, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    std::minstd_rand random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        int noise = 0;
        for (int x = 0; x < size.width(); ++x) {
            const std::size_t quadrant = (y >= size.height() / 2 ? 2 : 0) + (x >= size.width() / 2 ? 1 : 0);
            const QColor base = kQuadrantColours[quadrant];
            // Grain that changes every few pixels, as in a photo: a PNG of it stays some
            // megabytes rather than a hundred.
            if (x % 8 == 0)
                noise = int(random() % 17) - 8;
            line[x] = qRgba(std::clamp(base.red() + noise, 0, 255), std::clamp(base.green() + noise, 0, 255),
                            std::clamp(base.blue() + noise, 0, 255), alphas[quadrant]);
        }
    }
    QImageWriter writer(QString::fromStdString(file.string()));
    // For PNG, Qt turns quality into compression, and 90 means almost none.
    if (file.extension() == ".jpg" || compression == PngCompression::Least)
        writer.setQuality(90);
    if (!writer.write(image))
        throw std::runtime_error("cannot write " + file.string() + ": " + writer.errorString().toStdString());
}

void MakePngBomb(const std::filesystem::path& file, QSize size)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    AppendBigEndian(header, std::uint32_t(size.width()));
    AppendBigEndian(header, std::uint32_t(size.height()));
    header += std::string("\x01\x00\x00\x00\x00", 5); // 1 bit, grey, deflate, no filter, no interlace
    AppendChunk(png, "IHDR", header);

    // Rows are compressed one by one, so the 100 MB of pixels never exist here at once.
    std::vector<unsigned char> row(1 + (std::size_t(size.width()) + 7) / 8, 0xff);
    row[0] = 0;
    z_stream stream{};
    deflateInit(&stream, 9);
    std::string compressed;
    std::vector<unsigned char> buffer(1 << 16);
    for (int y = 0; y < size.height(); ++y) {
        stream.next_in = row.data();
        stream.avail_in = uInt(row.size());
        const int flush = y + 1 == size.height() ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            compressed.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    AppendChunk(png, "IDAT", compressed);
    AppendChunk(png, "IEND", "");
    WriteBytes(file, png);
}

void CopyTruncated(const std::filesystem::path& from, const std::filesystem::path& to, double keptFraction)
{
    std::ifstream in(from, std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    WriteBytes(to, all.substr(0, std::size_t(double(all.size()) * keptFraction)));
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

} // namespace clipview::systemtest

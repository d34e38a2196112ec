// SPDX-License-Identifier: MIT
// Writes a large PNG whose rows call for every filter type.
#include "VariedPng.h"

#include "PngChunks.h"
#include "PngWriter.h"

#include <algorithm>
#include <zlib.h>

namespace {

// A fixed sequence, so the picture is the same on every run.
class Noise {
public:
    int Next(int range)
    {
        state_ = state_ * 1103515245u + 12345u;
        return int((state_ >> 16) % std::uint32_t(range));
    }

private:
    std::uint32_t state_ = 1;
};

std::uint8_t Clamped(int value)
{
    return std::uint8_t(std::clamp(value, 0, 255));
}

// Each band of rows suits another filter: a ramp across suits Sub, columns that repeat down
// suit Up, smooth slopes in both directions Average and Paeth, and pure noise None.
int Colour(int band, int x, int y, int channel, int texture, Noise& noise)
{
    switch (band % 6) {
    case 0: return x / 4 + channel * 40 + noise.Next(4);
    case 1: return texture + noise.Next(2);
    case 2: return (x + 2 * y) / 5 + channel * 30 + noise.Next(4);
    case 3: return noise.Next(256);
    case 4: return ((x - 500) * (x - 500) + (y - 450) * (y - 450)) / 900 + channel * 20 + noise.Next(3);
    default: return x % 200 < 100 ? texture : y / 3 + x / 9 + noise.Next(3);
    }
}

// Opaque, clear, ramps across and down, and noise where the colours are noise too.
int Alpha(int band, int x, int y, Noise& noise)
{
    switch (band % 5) {
    case 0: return 255;
    case 1: return x % 300 < 150 ? 0 : 255;
    case 2: return x / 4;
    case 3: return noise.Next(256);
    default: return 255 - y / 3;
    }
}

} // namespace

std::vector<std::uint8_t> WriteVariedPng(int width, int height, int colourType)
{
    const int channels = colourType == 6 ? 4 : 3;
    Noise noise;
    // Columns that repeat from row to row, as in a screenshot's window borders.
    std::vector<int> texture(std::size_t(width) * 3);
    for (int& sample : texture)
        sample = noise.Next(256);
    const auto fillRow = [&](int y, std::uint8_t* row) {
        const int band = y * 7 / height;
        for (int x = 0; x < width; ++x, row += channels) {
            for (int c = 0; c < 3; ++c)
                row[c] = Clamped(Colour(band, x, y, c, texture[std::size_t(x * 3 + c)], noise));
            if (channels == 4)
                row[3] = Clamped(Alpha(band, x, y, noise));
        }
    };
    std::vector<std::uint8_t> png = WritePng({.width = width, .height = height, .colorType = colourType}, fillRow);
    SplitPngImageData(png, {1, 0, 2, 8192, 100000, 7, 65536, 4096});
    return png;
}

std::set<int> PngFilterTypes(const std::vector<std::uint8_t>& png)
{
    const auto bigEndian = [&png](std::size_t at) {
        return std::size_t(png[at]) << 24 | std::size_t(png[at + 1]) << 16 | std::size_t(png[at + 2]) << 8 | png[at + 3];
    };
    const std::size_t width = bigEndian(16);
    const std::size_t height = bigEndian(20);
    const std::size_t stride = 1 + width * (png[25] == 6 ? 4 : 3);
    const std::vector<std::uint8_t> stream = PngImageData(png);
    std::vector<std::uint8_t> rows(stride * height);
    uLongf size = uLongf(rows.size());
    std::set<int> types;
    if (uncompress(rows.data(), &size, stream.data(), uLong(stream.size())) != Z_OK || size != rows.size())
        return types;
    for (std::size_t row = 0; row < rows.size(); row += stride)
        types.insert(rows[row]);
    return types;
}

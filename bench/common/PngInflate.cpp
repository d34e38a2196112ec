// SPDX-License-Identifier: MIT
#include "PngInflate.h"

#include <libdeflate.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace bench {
namespace {

// Walks the PNG's chunks, joins the image data into one buffer and inflates it in a single call.
// The header supplies the passes and the bits per pixel, from which the exact output size is
// worked out beforehand; that size is both the allocation and the check on the result. Every
// failure is thrown, so a returned InflatedPng is complete.
std::uint32_t BigEndian(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
           std::uint32_t(bytes[2]) << 8 | bytes[3];
}

int ChannelsOf(int colourType)
{
    switch (colourType) {
    case 0: return 1; // grey
    case 2: return 3; // RGB
    case 3: return 1; // palette index
    case 4: return 2; // grey and alpha
    case 6: return 4; // RGBA
    default: throw std::runtime_error("unsupported PNG colour type");
    }
}

// Adam7's passes: the picture's pixels at (x0 + i * stepX, y0 + j * stepY).
struct Adam7Pass {
    int x0, y0, stepX, stepY;
};
// In stored order, which the list of passes inherits.
constexpr Adam7Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

std::vector<PngPassSize> PassSizes(int width, int height, bool interlaced)
{
    if (!interlaced)
        return {{width, height}};
    std::vector<PngPassSize> passes;
    for (const Adam7Pass& pass : kAdam7) {
        // Rounds up the pixels left after the offset. For the second pass, a width of 5 gives (5 -
        // 4 + 7) / 8 = 1 and a width of 4 gives 0, so that pass is dropped.
        const PngPassSize size{(width - pass.x0 + pass.stepX - 1) / pass.stepX,
                               (height - pass.y0 + pass.stepY - 1) / pass.stepY};
        if (size.width > 0 && size.height > 0)
            passes.push_back(size);
    }
    return passes;
}

} // namespace

InflatedPng InflatePng(std::span<const std::uint8_t> png)
{
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || std::memcmp(png.data(), signature, 8) != 0)
        throw std::runtime_error("not a PNG");
    InflatedPng result;
    // The data chunks together are smaller than the file, so this buffer never has to grow.
    HugeBlock compressed(png.size());
    std::size_t compressedSize = 0;
    std::size_t at = 8;
    // Twelve bytes frame each chunk: length, type and checksum, four each.
    while (at + 12 <= png.size()) {
        const std::size_t length = BigEndian(&png[at]);
        const std::uint8_t* type = &png[at + 4];
        const std::uint8_t* data = &png[at + 8];
        if (at + 12 + length > png.size())
            throw std::runtime_error("PNG chunk runs past the end");
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            result.width = int(BigEndian(data));
            result.height = int(BigEndian(data + 4));
            result.bitsPerPixel = data[8] * ChannelsOf(data[9]);
            result.passes = PassSizes(result.width, result.height, data[12] == 1);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            std::memcpy(compressed.Data() + compressedSize, data, length);
            compressedSize += length;
        }
        at += 12 + length;
    }
    // Zero bits per pixel means that no header chunk was read.
    if (result.bitsPerPixel == 0 || compressedSize == 0)
        throw std::runtime_error("PNG without header or data");

    std::size_t inflatedSize = 0;
    for (const PngPassSize& pass : result.passes)
        inflatedSize += std::size_t(pass.height) * (1 + result.RowBytes(pass.width));
    result.rows = HugeBlock(inflatedSize);
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    std::size_t produced = 0;
    // Given a place for the produced size, libdeflate also accepts output shorter than the buffer,
    // hence the comparison after it.
    if (libdeflate_zlib_decompress(inflater.get(), compressed.Data(), compressedSize,
                                   result.rows.Data(), result.rows.Size(), &produced) !=
            LIBDEFLATE_SUCCESS ||
        produced != result.rows.Size())
        throw std::runtime_error("PNG data does not inflate to its rows");
    return result;
}

} // namespace bench

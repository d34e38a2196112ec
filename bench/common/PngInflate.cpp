// SPDX-License-Identifier: MIT
#include "PngInflate.h"

#include <libdeflate.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace bench {
namespace {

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
    case 4: return 2; // grey and alpha
    case 6: return 4; // RGBA
    default: throw std::runtime_error("unsupported PNG colour type");
    }
}

} // namespace

InflatedPng InflatePng(std::span<const std::uint8_t> png)
{
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || std::memcmp(png.data(), signature, 8) != 0)
        throw std::runtime_error("not a PNG");
    InflatedPng result;
    int channels = 0;
    HugeBlock compressed(png.size());
    std::size_t compressedSize = 0;
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::size_t length = BigEndian(&png[at]);
        const std::uint8_t* type = &png[at + 4];
        const std::uint8_t* data = &png[at + 8];
        if (at + 12 + length > png.size())
            throw std::runtime_error("PNG chunk runs past the end");
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            result.width = int(BigEndian(data));
            result.height = int(BigEndian(data + 4));
            if (data[8] != 8 || data[12] != 0)
                throw std::runtime_error("only 8-bit, non-interlaced PNG");
            channels = ChannelsOf(data[9]);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            std::memcpy(compressed.Data() + compressedSize, data, length);
            compressedSize += length;
        }
        at += 12 + length;
    }
    if (channels == 0 || compressedSize == 0)
        throw std::runtime_error("PNG without header or data");

    result.rows = HugeBlock(std::size_t(result.height) * (1 + std::size_t(result.width) * channels));
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    std::size_t produced = 0;
    if (libdeflate_zlib_decompress(inflater.get(), compressed.Data(), compressedSize,
                                   result.rows.Data(), result.rows.Size(), &produced) !=
            LIBDEFLATE_SUCCESS ||
        produced != result.rows.Size())
        throw std::runtime_error("PNG data does not inflate to its rows");
    return result;
}

} // namespace bench

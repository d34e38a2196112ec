// SPDX-License-Identifier: MIT
// Writes GIF fixtures with uncompressed LZW codes.
#include "GifWriter.h"

#include <algorithm>

namespace {

// Builds a one-frame GIF in memory: WriteGif lays down the header, colour table and image
// descriptor, then cuts the code stream from PackCodes into sub-blocks. Codes are three bits wide,
// so an index must lie between 0 and 3; 4 and 5 would be read as the clear and end codes. Nothing
// checks that the indices number width times height.
constexpr unsigned kMinimumCodeSize = 2;
constexpr unsigned kClearCode = 1u << kMinimumCodeSize;
constexpr unsigned kEndCode = kClearCode + 1;
constexpr unsigned kCodeBits = kMinimumCodeSize + 1;

void Put16(std::vector<std::uint8_t>& out, unsigned value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

// A clear code before every second pixel keeps the decoder's table from growing, so every
// code keeps its three bits and no real compression is needed.
std::vector<std::uint8_t> PackCodes(const std::vector<std::uint8_t>& indices)
{
    std::vector<unsigned> codes;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0)
            codes.push_back(kClearCode);
        codes.push_back(indices[i]);
    }
    codes.push_back(kEndCode);
    std::vector<std::uint8_t> packed;
    unsigned bits = 0, count = 0;
    // Codes fill each byte from its low bits up, as GIF reads them. Indices {1, 2, 3} give codes 4
    // 1 2 4 3 5, which pack to 8C B8 02; the last byte holds the two bits left over.
    for (unsigned code : codes) {
        bits |= code << count;
        for (count += kCodeBits; count >= 8; count -= 8, bits >>= 8)
            packed.push_back(std::uint8_t(bits));
    }
    if (count > 0)
        packed.push_back(std::uint8_t(bits));
    return packed;
}

} // namespace

std::vector<std::uint8_t> WriteGif(int width, int height, const std::vector<std::uint32_t>& palette,
                                   const std::vector<std::uint8_t>& indices)
{
    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, unsigned(width));
    Put16(out, unsigned(height));
    out.insert(out.end(), {0x91, 0, 0}); // a global table of four colours
    for (std::size_t i = 0; i < 4; ++i) {
        // The table has four entries whatever the palette's size: missing ones become black, and
        // colours past the fourth are dropped.
        const std::uint32_t rgb = i < palette.size() ? palette[i] : 0;
        out.insert(out.end(), {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)});
    }
    out.push_back(0x2C);
    for (unsigned field : {0u, 0u, unsigned(width), unsigned(height)})
        Put16(out, field);
    out.insert(out.end(), {0, kMinimumCodeSize});
    const std::vector<std::uint8_t> packed = PackCodes(indices);
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        // A sub-block's length is a single byte, so 300 packed bytes go out as 255 and 45.
        const std::size_t length = std::min<std::size_t>(255, packed.size() - at);
        out.push_back(std::uint8_t(length));
        out.insert(out.end(), packed.begin() + std::ptrdiff_t(at), packed.begin() + std::ptrdiff_t(at + length));
    }
    // The zero-length sub-block ends the image data, and 0x3B ends the file.
    out.insert(out.end(), {0, 0x3B});
    return out;
}

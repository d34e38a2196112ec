// SPDX-License-Identifier: MIT
// Builds BMP fixtures field by field.
#include "BmpWriter.h"

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    Put16(out, value);
    Put16(out, value >> 16);
}

void PutInfoHeader(std::vector<std::uint8_t>& out, const BmpFixture& fixture)
{
    const std::size_t start = out.size();
    Put32(out, fixture.headerSize);
    // The 12-byte header has 16-bit sides and ends at the bit count, so compression, colorsUsed
    // and masks are not written.
    if (fixture.headerSize == 12) {
        Put16(out, std::uint32_t(fixture.width));
        Put16(out, std::uint32_t(fixture.height));
        Put16(out, fixture.planes);
        Put16(out, fixture.bitCount);
        return;
    }
    // A negative height, which marks rows stored from the top down, goes out as its two's
    // complement.
    for (std::uint32_t field : {std::uint32_t(fixture.width), std::uint32_t(fixture.height)})
        Put32(out, field);
    Put16(out, fixture.planes);
    Put16(out, fixture.bitCount);
    for (std::uint32_t field : {fixture.compression, 0u, 2835u, 2835u, fixture.colorsUsed, 0u})
        Put32(out, field);
    for (std::uint32_t mask : fixture.masks)
        Put32(out, mask);
    // Pads a longer header with zeros, or cuts it, to the size it declares. With a size of 40 the
    // masks stay behind the header as extra bytes.
    if (fixture.headerSize > 40)
        out.resize(start + fixture.headerSize);
}

} // namespace

std::vector<std::uint8_t> WriteBmp(const BmpFixture& fixture)
{
    std::vector<std::uint8_t> out;
    PutInfoHeader(out, fixture);
    for (std::uint32_t rgb : fixture.palette) {
        // A palette colour 0xRRGGBB goes out as blue, green, red, then a zero unless the header is
        // the 12-byte one.
        for (int shift : {0, 8, 16})
            out.push_back(std::uint8_t(rgb >> shift));
        if (fixture.headerSize != 12)
            out.push_back(0);
    }
    const std::size_t pixelOffset = out.size() + (fixture.fileHeader ? 14 : 0);
    for (const auto& row : fixture.rows) {
        out.insert(out.end(), row.begin(), row.end());
        // Pads each row to a multiple of four bytes: 5 gains 3, while 8 gains none because of the
        // outer % 4.
        out.resize(out.size() + (4 - row.size() % 4) % 4);
    }
    if (!fixture.fileHeader)
        return out;
    std::vector<std::uint8_t> file = {'B', 'M'};
    Put32(file, std::uint32_t(out.size() + 14));
    Put32(file, 0);
    Put32(file, std::uint32_t(pixelOffset));
    file.insert(file.end(), out.begin(), out.end());
    return file;
}

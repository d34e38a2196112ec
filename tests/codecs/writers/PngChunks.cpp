// SPDX-License-Identifier: MIT
// Finds, edits and adds chunks of a PNG fixture.
#include "PngChunks.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <zlib.h>

namespace {

// Walks and edits a PNG held as a byte vector. Chunks are addressed by the offset of their length
// field, and an insertion or a split moves what follows, so offsets found earlier must be looked
// up again. Inserted chunks get their CRC through FixPngCrc, while a caller that edits data in
// place has to call it. Offsets passed in are not checked against the vector's size.
void PutBigEndian32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (24 - 8 * i));
}

} // namespace

std::uint32_t PngChunkLength(const std::vector<std::uint8_t>& png, std::size_t chunk)
{
    return std::uint32_t(png[chunk]) << 24 | png[chunk + 1] << 16 | png[chunk + 2] << 8 | png[chunk + 3];
}

std::size_t PngChunkAt(const std::vector<std::uint8_t>& png, const char* type)
{
    // The walk starts after the 8-byte signature; 12 is the length, type and CRC around the data.
    // A 13-byte IHDR at 8 thus leads to the next chunk at 33.
    for (std::size_t at = 8; at + 8 <= png.size(); at += 12 + PngChunkLength(png, at))
        if (std::memcmp(&png[at + 4], type, 4) == 0)
            return at;
    throw std::logic_error(std::string("the fixture has no ") + type);
}

void FixPngCrc(std::vector<std::uint8_t>& png, std::size_t chunk)
{
    const std::uint32_t length = PngChunkLength(png, chunk);
    // The CRC covers the type and the data but not the length field, hence length + 4 bytes from
    // chunk + 4.
    PutBigEndian32(&png[chunk + 8 + length], std::uint32_t(crc32(0, &png[chunk + 4], length + 4)));
}

void InsertPngChunk(std::vector<std::uint8_t>& png, std::size_t before, const char* type,
                    const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> chunk(12 + data.size());
    PutBigEndian32(chunk.data(), std::uint32_t(data.size()));
    std::memcpy(&chunk[4], type, 4);
    std::copy(data.begin(), data.end(), chunk.begin() + 8);
    png.insert(png.begin() + std::ptrdiff_t(before), chunk.begin(), chunk.end());
    FixPngCrc(png, before);
}

std::vector<std::uint8_t> PngImageData(const std::vector<std::uint8_t>& png)
{
    std::vector<std::uint8_t> data;
    // The run ends at the first chunk of another type, so a chunk must follow the last IDAT; in a
    // complete PNG at least IEND does.
    for (std::size_t at = PngChunkAt(png, "IDAT"); std::memcmp(&png[at + 4], "IDAT", 4) == 0;
         at += 12 + PngChunkLength(png, at))
        data.insert(data.end(), png.begin() + std::ptrdiff_t(at + 8),
                    png.begin() + std::ptrdiff_t(at + 8 + PngChunkLength(png, at)));
    return data;
}

void SplitPngImageData(std::vector<std::uint8_t>& png, const std::vector<std::size_t>& sizes)
{
    // The data is copied out first, because the old chunks are erased before the new ones are
    // written.
    const std::vector<std::uint8_t> data = PngImageData(png);
    const std::size_t first = PngChunkAt(png, "IDAT");
    std::size_t end = first;
    while (std::memcmp(&png[end + 4], "IDAT", 4) == 0)
        end += 12 + PngChunkLength(png, end);
    png.erase(png.begin() + std::ptrdiff_t(first), png.begin() + std::ptrdiff_t(end));
    std::size_t at = first;
    std::size_t taken = 0;
    for (std::size_t i = 0; i <= sizes.size(); ++i) {
        const std::size_t rest = data.size() - taken;
        // One pass more than there are sizes writes the rest, even if it is empty. Ten bytes with
        // sizes {4, 0, 20} give chunks of 4, 0, 6 and 0 bytes.
        const std::size_t size = i < sizes.size() ? std::min(sizes[i], rest) : rest;
        const auto from = data.begin() + std::ptrdiff_t(taken);
        InsertPngChunk(png, at, "IDAT", {from, from + std::ptrdiff_t(size)});
        taken += size;
        at += 12 + size;
    }
}

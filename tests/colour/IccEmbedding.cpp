// SPDX-License-Identifier: MIT
// Writes colour chunks and segments into PNG and JPEG files.
#include "IccEmbedding.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace clipview::colourtest {
namespace {

constexpr std::size_t kPngSignatureAndHeader = 8 + 12 + 13;

void AppendBigEndian(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

Bytes Deflated(const Bytes& data)
{
    uLongf size = compressBound(uLong(data.size()));
    Bytes out(size);
    if (compress(out.data(), &size, data.data(), uLong(data.size())) != Z_OK)
        throw std::runtime_error("zlib could not compress");
    out.resize(size);
    return out;
}

} // namespace

Bytes WithPngChunk(const Bytes& png, std::string_view type, const Bytes& data)
{
    if (png.size() < kPngSignatureAndHeader)
        throw std::runtime_error("no PNG to add a chunk to");
    Bytes chunk;
    AppendBigEndian(chunk, std::uint32_t(data.size()));
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    AppendBigEndian(chunk, std::uint32_t(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4))));
    const auto split = png.begin() + std::ptrdiff_t(kPngSignatureAndHeader);
    Bytes out;
    out.reserve(png.size() + chunk.size());
    out.insert(out.end(), png.begin(), split);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), split, png.end());
    return out;
}

Bytes WithIccpChunk(const Bytes& png, const Bytes& profile)
{
    const std::string name = "test profile";
    Bytes data(name.begin(), name.end());
    data.push_back(0); // the name's end
    data.push_back(0); // compressed with deflate
    const Bytes compressed = Deflated(profile);
    data.insert(data.end(), compressed.begin(), compressed.end());
    return WithPngChunk(png, "iCCP", data);
}

Bytes GammaChunkData(std::uint32_t gamma)
{
    Bytes data;
    AppendBigEndian(data, gamma);
    return data;
}

Bytes ChromaticitiesChunkData(const std::uint32_t (&values)[8])
{
    Bytes data;
    for (const std::uint32_t value : values)
        AppendBigEndian(data, value);
    return data;
}

Bytes WithIccSegments(const Bytes& jpeg, const Bytes& profile, std::size_t chunkBytes, SegmentOrder order)
{
    const std::size_t count = (profile.size() + chunkBytes - 1) / chunkBytes;
    std::vector<Bytes> segments;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t size = std::min(chunkBytes, profile.size() - i * chunkBytes);
        const std::string signature("ICC_PROFILE\0", 12);
        Bytes segment{0xFF, 0xE2};
        const std::size_t length = 2 + signature.size() + 2 + size;
        segment.push_back(std::uint8_t(length >> 8));
        segment.push_back(std::uint8_t(length));
        segment.insert(segment.end(), signature.begin(), signature.end());
        segment.push_back(std::uint8_t(i + 1));
        segment.push_back(std::uint8_t(count));
        segment.insert(segment.end(), profile.begin() + std::ptrdiff_t(i * chunkBytes),
                       profile.begin() + std::ptrdiff_t(i * chunkBytes + size));
        segments.push_back(segment);
    }
    if (order == SegmentOrder::Reversed)
        std::ranges::reverse(segments);
    Bytes out(jpeg.begin(), jpeg.begin() + 2); // the start of the picture
    for (const Bytes& segment : segments)
        out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

} // namespace clipview::colourtest

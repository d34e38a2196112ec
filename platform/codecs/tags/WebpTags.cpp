// SPDX-License-Identifier: MIT
// A WebP file's RIFF chunks, and the EXIF data among them.
#include "ContainerTags.h"

#include <algorithm>
#include <cstddef>

namespace clipview {

namespace {

constexpr std::size_t kRiffHeaderBytes = 12; // "RIFF", the size of what follows, "WEBP"
constexpr std::size_t kChunkHeaderBytes = 8;
// VP8X's first byte of flags: the file carries an EXIF chunk.
constexpr std::uint8_t kExifFlag = 0x08;
constexpr std::size_t kVp8xBytes = 10;

std::uint32_t LittleEndian32(const std::uint8_t* at)
{
    return std::uint32_t(at[3]) << 24 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[1]) << 8 | at[0];
}

std::string_view FourCc(const std::uint8_t* at)
{
    return {reinterpret_cast<const char*>(at), 4};
}

} // namespace

void ForEachWebpChunk(std::span<const std::uint8_t> webp, const std::function<bool(const RiffChunk&)>& visit)
{
    if (webp.size() < kRiffHeaderBytes || FourCc(&webp[0]) != "RIFF" || FourCc(&webp[8]) != "WEBP")
        return;
    const std::size_t end = std::min<std::uint64_t>(webp.size(), std::uint64_t{LittleEndian32(&webp[4])} + 8);
    for (std::size_t at = kRiffHeaderBytes; at <= end && end - at >= kChunkHeaderBytes;) {
        const std::uint32_t size = LittleEndian32(&webp[at + 4]);
        if (size > end - at - kChunkHeaderBytes)
            return;
        if (!visit({FourCc(&webp[at]), webp.subspan(at + kChunkHeaderBytes, size)}))
            return;
        // A chunk of odd size is followed by one byte of padding.
        at += kChunkHeaderBytes + size + size % 2;
    }
}

PictureTags ReadWebpTags(std::span<const std::uint8_t> webp)
{
    PictureTags tags;
    bool first = true;
    ForEachWebpChunk(webp, [&](const RiffChunk& chunk) {
        if (first) {
            first = false;
            // Only the extended format carries metadata, and its VP8X chunk comes first.
            return chunk.fourcc == "VP8X" && chunk.payload.size() >= kVp8xBytes && (chunk.payload[0] & kExifFlag) != 0;
        }
        if (chunk.fourcc != "EXIF")
            return true;
        tags = ReadTiffTags(WithoutExifPrefix(chunk.payload));
        return false;
    });
    return tags;
}

} // namespace clipview

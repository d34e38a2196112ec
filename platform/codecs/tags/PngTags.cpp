// SPDX-License-Identifier: MIT
// A PNG's chunks up to its image data, and the EXIF data among them.
#include "ContainerTags.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace clipview {

namespace {

// Walks a PNG's chunks from the signature to the first IDAT, lending each to a visitor as views
// into the caller's bytes. ReadPngTags uses that walk to find the first eXIf chunk, then hands its
// data to the TIFF reader and ends the walk.
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkFrameBytes = 12; // length, type and CRC

std::uint32_t BigEndian32(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

} // namespace

void ForEachPngChunkBeforeImageData(std::span<const std::uint8_t> png,
                                    const std::function<bool(const PngChunk&)>& visit)
{
    if (png.size() < kSignature.size() || !std::ranges::equal(png.first(kSignature.size()), kSignature))
        return;
    for (std::size_t at = kSignature.size(); png.size() - at >= kChunkFrameBytes;) {
        const std::uint32_t length = BigEndian32(&png[at]);
        // The loop condition leaves at least 12 bytes here, so the subtraction cannot wrap: with
        // 40 bytes left, a length up to 28 passes.
        if (length > png.size() - at - kChunkFrameBytes)
            return;
        const std::string_view type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        if (type == "IDAT" || !visit({type, png.subspan(at + 8, length)}))
            return;
        // Never passes the end, which keeps the loop's own subtraction valid. An IHDR at 8 with 13
        // data bytes moves it to 33.
        at += kChunkFrameBytes + length;
    }
}

PictureTags ReadPngTags(std::span<const std::uint8_t> png)
{
    PictureTags tags;
    ForEachPngChunkBeforeImageData(png, [&tags](const PngChunk& chunk) {
        if (chunk.type != "eXIf")
            return true;
        tags = ReadTiffTags(WithoutExifPrefix(chunk.data));
        return false;
    });
    return tags;
}

} // namespace clipview

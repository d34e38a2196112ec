// SPDX-License-Identifier: MIT
// A JPEG's marker segments up to its first scan, and the EXIF data among them.
#include "ContainerTags.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace clipview {

namespace {

constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::uint8_t kTemporary = 0x01; // the one marker before a scan without a length
constexpr std::array<std::uint8_t, 6> kExifSignature = {'E', 'x', 'i', 'f', 0, 0};

} // namespace

void ForEachJpegSegment(std::span<const std::uint8_t> jpeg, const std::function<bool(const JpegSegment&)>& visit)
{
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != kStartOfImage)
        return;
    std::size_t at = 2;
    while (jpeg.size() - at >= 2 && jpeg[at] == 0xFF) {
        // Any number of 0xFF bytes may pad the space before a marker.
        while (jpeg.size() - at >= 2 && jpeg[at + 1] == 0xFF)
            ++at;
        if (jpeg.size() - at < 2)
            return;
        const std::uint8_t marker = jpeg[at + 1];
        at += 2;
        if (marker == kTemporary)
            continue;
        // The scans come next, or no segment at all: a marker without a length here (another
        // start, a restart, a stray zero) is damage.
        if (marker == kStartOfScan || marker == kEndOfImage || marker == 0 || (marker >= 0xD0 && marker <= kStartOfImage))
            return;
        if (jpeg.size() - at < 2)
            return;
        const std::size_t length = std::size_t(jpeg[at]) << 8 | jpeg[at + 1];
        if (length < 2 || length > jpeg.size() - at)
            return;
        if (!visit({marker, jpeg.subspan(at + 2, length - 2)}))
            return;
        at += length;
    }
}

PictureTags ReadJpegTags(std::span<const std::uint8_t> jpeg)
{
    PictureTags tags;
    ForEachJpegSegment(jpeg, [&tags](const JpegSegment& segment) {
        if (segment.marker != kApp1 || segment.payload.size() < kExifSignature.size()
            || !std::ranges::equal(segment.payload.first(kExifSignature.size()), kExifSignature))
            return true;
        tags = ReadTiffTags(segment.payload.subspan(kExifSignature.size()));
        return false;
    });
    return tags;
}

} // namespace clipview

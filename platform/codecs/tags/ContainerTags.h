// SPDX-License-Identifier: MIT
// Where each image type keeps its metadata: a walk over its container's parts, and the tags
// read from them. A walk hands each part to its visitor in order while the visitor returns true,
// and stops quietly at the first part that is damaged or cut short.
#pragma once

#include "PictureTags.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace clipview {

// A JPEG marker segment: its marker's second byte (0xE1 for APP1) and the bytes after its
// length field.
struct JpegSegment {
    std::uint8_t marker;
    std::span<const std::uint8_t> payload;
};
// The segments between the start of the picture and its first scan, where the metadata lies.
void ForEachJpegSegment(std::span<const std::uint8_t> jpeg, const std::function<bool(const JpegSegment&)>& visit);

// A PNG chunk: its four-letter type and its data.
struct PngChunk {
    std::string_view type;
    std::span<const std::uint8_t> data;
};
// The chunks before the image data, where the metadata lies; their CRCs are left to the decoder.
void ForEachPngChunkBeforeImageData(std::span<const std::uint8_t> png,
                                    const std::function<bool(const PngChunk&)>& visit);

// A chunk of a RIFF container: its four-letter code and its payload.
struct RiffChunk {
    std::string_view fourcc;
    std::span<const std::uint8_t> payload;
};
// The chunks of a WebP file, within the size its RIFF header states.
void ForEachWebpChunk(std::span<const std::uint8_t> webp, const std::function<bool(const RiffChunk&)>& visit);

// The tags of a TIFF structure's first directory: a TIFF file's own, or the EXIF data each other
// type carries.
PictureTags ReadTiffTags(std::span<const std::uint8_t> tiff);
// EXIF in the first APP1 segment that starts with "Exif\0\0".
PictureTags ReadJpegTags(std::span<const std::uint8_t> jpeg);
// EXIF in an eXIf chunk.
PictureTags ReadPngTags(std::span<const std::uint8_t> png);
// EXIF in an EXIF chunk, read only where the VP8X chunk that opens the file says it is there.
PictureTags ReadWebpTags(std::span<const std::uint8_t> webp);

// EXIF data without the "Exif\0\0" that some writers put before its TIFF structure.
std::span<const std::uint8_t> WithoutExifPrefix(std::span<const std::uint8_t> exif);

} // namespace clipview

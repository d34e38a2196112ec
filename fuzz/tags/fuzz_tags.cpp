// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to ReadPictureTags as each type that keeps metadata: it must return an
// orientation of 1 to 8 and read nothing outside the bytes. The bytes are then put where each
// container keeps EXIF data (a JPEG's APP1, a PNG's eXIf, a WebP's EXIF chunk): read there, they
// must say what they say as a TIFF file, so each walk hands over exactly its part's bytes.
#include "PictureTags.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 6> kExifPrefix = {'E', 'x', 'i', 'f', 0, 0};

void Append(Bytes& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

void AppendBigEndian32(Bytes& out, std::size_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

void AppendLittleEndian32(Bytes& out, std::size_t value)
{
    for (int shift = 0; shift <= 24; shift += 8)
        out.push_back(std::uint8_t(value >> shift));
}

Bytes InJpeg(std::span<const std::uint8_t> exif)
{
    const std::size_t length = 2 + kExifPrefix.size() + exif.size();
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)};
    jpeg.insert(jpeg.end(), kExifPrefix.begin(), kExifPrefix.end());
    jpeg.insert(jpeg.end(), exif.begin(), exif.end());
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

// The reader leaves CRCs to the decoder, so these stay zero.
Bytes InPng(std::span<const std::uint8_t> exif)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    AppendBigEndian32(png, exif.size());
    Append(png, "eXIf");
    png.insert(png.end(), exif.begin(), exif.end());
    AppendBigEndian32(png, 0);
    AppendBigEndian32(png, 0);
    Append(png, "IDAT");
    AppendBigEndian32(png, 0);
    return png;
}

Bytes InWebp(std::span<const std::uint8_t> exif)
{
    Bytes chunks;
    Append(chunks, "VP8X");
    AppendLittleEndian32(chunks, 10);
    chunks.insert(chunks.end(), {0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0}); // EXIF present, a 1 x 1 canvas
    Append(chunks, "EXIF");
    AppendLittleEndian32(chunks, exif.size());
    chunks.insert(chunks.end(), exif.begin(), exif.end());
    if (exif.size() % 2 != 0)
        chunks.push_back(0);
    Bytes webp;
    Append(webp, "RIFF");
    AppendLittleEndian32(webp, 4 + chunks.size());
    Append(webp, "WEBP");
    webp.insert(webp.end(), chunks.begin(), chunks.end());
    return webp;
}

clipview::Orientation Read(std::string_view type, std::span<const std::uint8_t> bytes)
{
    const clipview::Orientation orientation = clipview::ReadPictureTags(type, bytes).orientation;
    if (orientation < clipview::Orientation::Upright || orientation > clipview::Orientation::Rotate90CounterClockwise) {
        std::fprintf(stderr, "%.*s: orientation %d\n", int(type.size()), type.data(), int(orientation));
        std::abort();
    }
    return orientation;
}

void ExpectSame(const char* where, clipview::Orientation found, clipview::Orientation asTiff)
{
    if (found != asTiff) {
        std::fprintf(stderr, "in %s the data says %d, as a TIFF file %d\n", where, int(found), int(asTiff));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    for (const std::string_view type : {"image/jpeg", "image/png", "image/webp", "image/tiff"})
        Read(type, bytes);

    const clipview::Orientation asTiff = Read("image/tiff", bytes);
    // A JPEG segment holds at most 65533 bytes after its length field.
    if (size <= 0xFFFF - 2 - kExifPrefix.size())
        ExpectSame("a JPEG's APP1", Read("image/jpeg", InJpeg(bytes)), asTiff);
    // PNG and WebP data may carry the prefix a JPEG needs, and are read without it.
    const bool prefixed = size >= kExifPrefix.size() && std::ranges::equal(bytes.first(kExifPrefix.size()), kExifPrefix);
    const clipview::Orientation unprefixed = prefixed ? Read("image/tiff", bytes.subspan(kExifPrefix.size())) : asTiff;
    ExpectSame("a PNG's eXIf", Read("image/png", InPng(bytes)), unprefixed);
    ExpectSame("a WebP's EXIF", Read("image/webp", InWebp(bytes)), unprefixed);
    return 0;
}

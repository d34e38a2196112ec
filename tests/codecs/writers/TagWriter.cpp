// SPDX-License-Identifier: MIT
// Writes EXIF and TIFF metadata into fixtures.
#include "TagWriter.h"

#include "PngChunks.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Assembles TIFF structures and places them in JPEG, PNG and WebP files. WriteTiffStructure lays
// out header, directory and trailer in the chosen byte order; OrientationExif and WriteRgbTiff
// fill in its fixture, and the With functions wrap finished bytes in the container's own segment
// or chunk. RIFF fields are little-endian whatever the TIFF order. Input pictures are assumed to
// be well formed, as offsets into them are not checked.
void Put16(Bytes& out, TiffByteOrder order, std::uint32_t value)
{
    const std::uint8_t high = std::uint8_t(value >> 8), low = std::uint8_t(value);
    out.insert(out.end(), order == TiffByteOrder::Big ? std::initializer_list<std::uint8_t>{high, low}
                                                      : std::initializer_list<std::uint8_t>{low, high});
}

void Put32(Bytes& out, TiffByteOrder order, std::uint32_t value)
{
    Put16(out, order, order == TiffByteOrder::Big ? value >> 16 : value & 0xFFFF);
    Put16(out, order, order == TiffByteOrder::Big ? value & 0xFFFF : value >> 16);
}

void PutLittle32(Bytes& out, std::uint32_t value)
{
    Put32(out, TiffByteOrder::Little, value);
}

std::uint32_t Little32(const Bytes& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16
           | std::uint32_t(bytes[at + 3]) << 24;
}

void PutRiffChunk(Bytes& out, const char* fourcc, const Bytes& payload)
{
    out.insert(out.end(), fourcc, fourcc + 4);
    PutLittle32(out, std::uint32_t(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    // RIFF chunks start at even offsets; the padding byte is not counted in the size written
    // above.
    if (payload.size() % 2 != 0)
        out.push_back(0);
}

struct WebpCanvas {
    std::uint32_t width;
    std::uint32_t height;
    bool alpha;
};

// The canvas a simple WebP's one image chunk states.
WebpCanvas CanvasOf(const Bytes& webp)
{
    // The first chunk follows the 12 bytes of "RIFF", size and "WEBP".
    const std::uint8_t* chunk = &webp[12];
    const std::uint8_t* payload = chunk + 8;
    if (std::memcmp(chunk, "VP8L", 4) == 0) {
        // One signature byte precedes the packed fields: 14 bits of width less one, 14 of height
        // less one, then the alpha bit.
        const std::uint32_t bits = Little32(webp, 12 + 8 + 1);
        return {(bits & 0x3FFF) + 1, (bits >> 14 & 0x3FFF) + 1, (bits >> 28 & 1) != 0};
    }
    if (std::memcmp(chunk, "VP8 ", 4) == 0)
        return {std::uint32_t(payload[6] | payload[7] << 8) & 0x3FFF, std::uint32_t(payload[8] | payload[9] << 8) & 0x3FFF,
                false};
    throw std::logic_error("the fixture is no simple WebP");
}

} // namespace

Bytes WriteTiffStructure(const TiffFixture& fixture)
{
    const TiffByteOrder order = fixture.order;
    Bytes out = order == TiffByteOrder::Big ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
    Put16(out, order, 42);
    Put32(out, order, fixture.directoryOffset);
    // A stated entryCount changes only this number, not the entries written, so a test can make
    // the directory lie about its size.
    Put16(out, order, fixture.entryCount.value_or(std::uint16_t(fixture.entries.size())));
    for (const TiffEntryFixture& entry : fixture.entries) {
        Put16(out, order, entry.tag);
        Put16(out, order, entry.type);
        Put32(out, order, entry.count);
        // A lone SHORT sits in the first two bytes of the field. In big-endian order 6 must be 00
        // 06 00 00, where Put32 would write 00 00 00 06.
        if (entry.type == kTiffShort && entry.count == 1) {
            Put16(out, order, entry.value);
            Put16(out, order, 0);
        } else {
            Put32(out, order, entry.value);
        }
    }
    Put32(out, order, fixture.nextDirectory);
    out.insert(out.end(), fixture.trailer.begin(), fixture.trailer.end());
    return out;
}

Bytes OrientationExif(int orientation, TiffByteOrder order)
{
    return WriteTiffStructure({.order = order, .entries = {{kOrientationTag, kTiffShort, 1, std::uint32_t(orientation)}}});
}

Bytes WithJpegExif(Bytes jpeg, const Bytes& tiff)
{
    // The segment length counts its own two bytes and the six of "Exif\0\0", but not the marker. A
    // 26-byte structure gives 34.
    const std::size_t length = 2 + 6 + tiff.size();
    if (length > 0xFFFF)
        throw std::logic_error("EXIF data too long for one APP1 segment");
    Bytes segment = {0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length), 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    // Skips the two-byte start-of-image marker, which has to stay first.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

Bytes WithPngExif(Bytes png, const Bytes& tiff)
{
    InsertPngChunk(png, PngChunkAt(png, "IDAT"), "eXIf", tiff);
    return png;
}

Bytes WithWebpExif(const Bytes& webp, const Bytes& tiff, WebpExifOptions options)
{
    constexpr std::uint8_t kExifFlag = 0x08, kAlphaFlag = 0x10;
    Bytes chunks(webp.begin() + 12, webp.end());
    if (std::memcmp(&webp[12], "VP8X", 4) == 0) {
        // Byte 8 is the flags byte, right after the chunk's type and size. Without options.flagged
        // an existing flag stays as it is.
        if (options.flagged)
            chunks[8] |= kExifFlag;
    } else {
        const WebpCanvas canvas = CanvasOf(webp);
        Bytes header = {std::uint8_t((options.flagged ? kExifFlag : 0) | (canvas.alpha ? kAlphaFlag : 0)), 0, 0, 0};
        // VP8X stores each side less one in three little-endian bytes: a width of 300 becomes 299,
        // or 2B 01 00.
        for (const std::uint32_t side : {canvas.width - 1, canvas.height - 1})
            for (int shift : {0, 8, 16})
                header.push_back(std::uint8_t(side >> shift));
        Bytes extended;
        PutRiffChunk(extended, "VP8X", header);
        chunks.insert(chunks.begin(), extended.begin(), extended.end());
    }
    Bytes exif = options.prefixed ? Bytes{'E', 'x', 'i', 'f', 0, 0} : Bytes{};
    exif.insert(exif.end(), tiff.begin(), tiff.end());
    PutRiffChunk(chunks, "EXIF", exif);
    Bytes out = {'R', 'I', 'F', 'F'};
    // The RIFF size covers "WEBP" and the chunks, but not the eight bytes of "RIFF" and the size
    // itself.
    PutLittle32(out, std::uint32_t(4 + chunks.size()));
    out.insert(out.end(), {'W', 'E', 'B', 'P'});
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

Bytes WriteRgbTiff(int width, int height, const std::vector<std::uint32_t>& pixels, TiffByteOrder order,
                   std::optional<int> orientation)
{
    // Must equal the number of entries listed below, since the offsets are worked out before the
    // directory exists.
    const std::uint32_t entries = orientation ? 10 : 9;
    // Header, entry count, entries and next-directory offset come first: 8 + 2 + 12 * 9 + 4 = 122,
    // or 134 with an orientation. The pixels start six bytes later, after three SHORTs.
    const std::uint32_t bitsAt = 8 + 2 + 12 * entries + 4;
    const std::uint32_t pixelsAt = bitsAt + 6;
    const std::uint32_t pixelBytes = std::uint32_t(width * height * 3);
    TiffFixture fixture{.order = order};
    fixture.entries = {
        {256, kTiffLong, 1, std::uint32_t(width)},
        {257, kTiffLong, 1, std::uint32_t(height)},
        {258, kTiffShort, 3, bitsAt}, // bits per sample: 8, 8, 8
        {259, kTiffShort, 1, 1},      // no compression
        {262, kTiffShort, 1, 2},      // RGB
        {273, kTiffLong, 1, pixelsAt},
    };
    // TIFF wants entries in ascending tag order, so 274 goes between 273 and 277.
    if (orientation)
        fixture.entries.push_back({kOrientationTag, kTiffShort, 1, std::uint32_t(*orientation)});
    fixture.entries.insert(fixture.entries.end(), {
                                                      {277, kTiffShort, 1, 3}, // samples per pixel
                                                      {278, kTiffLong, 1, std::uint32_t(height)},
                                                      {279, kTiffLong, 1, pixelBytes},
                                                  });
    // The trailer must begin with these six bytes and then the pixels, as bitsAt and pixelsAt
    // promise.
    for (int i = 0; i < 3; ++i)
        Put16(fixture.trailer, order, 8);
    for (const std::uint32_t pixel : pixels)
        fixture.trailer.insert(fixture.trailer.end(), {std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel)});
    return WriteTiffStructure(fixture);
}

std::array<int, 4> StoredQuadrants(int orientation)
{
    constexpr std::array<int, 4> kStored[] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1},
                                              {0, 2, 1, 3}, {1, 3, 0, 2}, {3, 1, 2, 0}, {2, 0, 3, 1}};
    // The orientation must be 1 to 8. For 6 the row is {1, 3, 0, 2}: the stored bottom-left
    // quadrant holds the upright top-left, which a clockwise quarter turn brings back into place.
    return kStored[orientation - 1];
}

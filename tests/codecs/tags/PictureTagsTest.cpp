// SPDX-License-Identifier: MIT
// The metadata reader: the orientation in every container, in both byte orders, and every kind of
// damage read as no tag at all, with the picture then decoded exactly as if it carried none.
#include "DecodeWhole.h"
#include "JpegWriter.h"
#include "PictureTags.h"
#include "PngChunks.h"
#include "PngWriter.h"
#include "QtWriter.h"
#include "TagWriter.h"
#include "TestPixels.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using clipview::Orientation;

// Each picture here is square, so a turn keeps its size and only the pixels can show one.
// Colours() has 64 entries to fit the WebP and TIFF writers alike.
constexpr int kSide = 8;

// Gives 64 different opaque colours. From i = 26 the product passes 24 bits and spills into the
// alpha byte, which the OR holds at 0xFF.
std::vector<std::uint32_t> Colours()
{
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < kSide * kSide; ++i)
        pixels.push_back(0xFF000000u | std::uint32_t(i * 0x0A1B2C));
    return pixels;
}

Bytes Jpeg()
{
    // Three samples make a pixel. The larger sums wrap: the last sample of row 7 is 161 + 210 =
    // 371, kept as 115.
    return WriteJpeg({.width = kSide, .height = kSide, .fillRow = [](int y, std::uint8_t* row) {
                          for (int i = 0; i < 3 * kSide; ++i)
                              row[i] = std::uint8_t(i * 7 + y * 30);
                      }});
}

Bytes Png()
{
    Bytes samples(3 * kSide * kSide);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::uint8_t(i * 5);
    return WritePng({.width = kSide, .height = kSide, .colorType = PNG_COLOR_TYPE_RGB, .samples = samples});
}

// DamagedContainersReadAsUntagged counts on this file being in the simple format, without a VP8X
// chunk.
Bytes Webp()
{
    return WriteWithQt("webp", kSide, kSide, Colours(), 100);
}

// Where a test puts the EXIF data: each type's place for it.
struct Container {
    const char* name;
    const char* mimeType;
    Bytes untagged;
    // Returns a new picture with tiff set in as its EXIF data, so untagged stays as it is for the
    // next case. A plain function pointer takes only lambdas that capture nothing.
    Bytes (*tag)(const Bytes& picture, const Bytes& tiff);
};

// Built on the first call and kept, since tests ask for it inside their inner loops and a rebuild
// would encode the pictures again. The lambdas give the writers one signature, as WithWebpExif
// also takes options. WebP comes twice because the TIFF structure may stand bare in its chunk or
// after a prefix.
const std::vector<Container>& Containers()
{
    static const std::vector<Container> containers = {
        {"JPEG APP1", "image/jpeg", Jpeg(), [](const Bytes& p, const Bytes& t) { return WithJpegExif(p, t); }},
        {"PNG eXIf", "image/png", Png(), [](const Bytes& p, const Bytes& t) { return WithPngExif(p, t); }},
        {"WebP EXIF", "image/webp", Webp(), [](const Bytes& p, const Bytes& t) { return WithWebpExif(p, t); }},
        {"WebP EXIF after Exif\\0\\0", "image/webp", Webp(),
         [](const Bytes& p, const Bytes& t) { return WithWebpExif(p, t, {.prefixed = true}); }},
    };
    return containers;
}

const char* Name(TiffByteOrder order)
{
    return order == TiffByteOrder::Big ? "big-endian" : "little-endian";
}

// Orientation(value) casts the tag's number straight to the enum, so this also holds the enum to
// TIFF's numbering from 1 to 8.
TEST(PictureTags, EveryOrientationInEveryContainerAndByteOrder)
{
    for (const TiffByteOrder order : {TiffByteOrder::Little, TiffByteOrder::Big})
        for (int value = 1; value <= 8; ++value) {
            for (const Container& container : Containers())
                EXPECT_EQ(clipview::ReadPictureTags(container.mimeType, container.tag(container.untagged, OrientationExif(value, order))).orientation,
                          Orientation(value))
                    << container.name << ", " << Name(order) << ", orientation " << value;
            // A TIFF file is itself the structure that the others carry as EXIF data, so it needs
            // no Container. The capitals show that the type's letter case must not matter.
            const Bytes tiff = WriteRgbTiff(kSide, kSide, Colours(), order, value);
            EXPECT_EQ(clipview::ReadPictureTags("IMAGE/TIFF", tiff).orientation, Orientation(value))
                << "TIFF file, " << Name(order) << ", orientation " << value;
        }
}

TEST(PictureTags, PicturesWithoutTheTagAreUpright)
{
    for (const Container& container : Containers())
        EXPECT_EQ(clipview::ReadPictureTags(container.mimeType, container.untagged).orientation, Orientation::Upright)
            << container.name;
    EXPECT_EQ(clipview::ReadPictureTags("image/tiff", WriteRgbTiff(kSide, kSide, Colours(), TiffByteOrder::Big, {})).orientation,
              Orientation::Upright);
    // Types that keep no such metadata are not looked into.
    EXPECT_EQ(clipview::ReadPictureTags("image/bmp", OrientationExif(6)).orientation, Orientation::Upright);
}

// Nothing is followed from the first directory, so a link to a next one, looped or broken,
// cannot stop its orientation being read.
TEST(PictureTags, LinksToFurtherDirectoriesAreNeverFollowed)
{
    // 8 is the offset just after the TIFF header, where the first directory starts, so that link
    // loops; 0xFFFFFFF0 lies far past the end.
    for (const std::uint32_t link : {8u, 0xFFFFFFF0u})
        for (const Container& container : Containers()) {
            // Orientation 6 is not upright, so a reader that gave up over the link would fail
            // here.
            const Bytes tiff = WriteTiffStructure({.entries = {{kOrientationTag, kTiffShort, 1, 6}}, .nextDirectory = link});
            EXPECT_EQ(clipview::ReadPictureTags(container.mimeType, container.tag(container.untagged, tiff)).orientation,
                      Orientation::Rotate90Clockwise)
                << container.name << ", link to " << link;
        }
}

TiffEntryFixture Orientation6()
{
    return {kOrientationTag, kTiffShort, 1, 6};
}

struct Hostile {
    const char* what;
    Bytes tiff;
};

// Bytes 0 and 1 hold the byte order, 2 and 3 the magic number. at() throws on an index past the
// end instead of writing there.
Bytes WithHeaderByte(Bytes tiff, std::size_t at, std::uint8_t value)
{
    tiff.at(at) = value;
    return tiff;
}

// Ten of these carry an orientation of 6 with a fault in its entry or around it, so a reader that
// overlooked the fault would answer Rotate90Clockwise. The values 0 and 9 lie just outside the
// range of 1 to 8, and 65535 is the largest a SHORT holds.
std::vector<Hostile> HostileStructures()
{
    // The orientation goes first, so a reader that took entries before checking their number would
    // find it. At 12 bytes an entry this is about 12 KB, which still fits in one JPEG segment.
    std::vector<TiffEntryFixture> tooMany(1001, TiffEntryFixture{1, kTiffShort, 1, 0});
    tooMany.front() = Orientation6();
    return {
        {"orientation 0", OrientationExif(0)},
        {"orientation 9", OrientationExif(9, TiffByteOrder::Big)},
        {"orientation 65535", OrientationExif(0xFFFF)},
        {"orientation as a LONG", WriteTiffStructure({.entries = {{kOrientationTag, kTiffLong, 1, 6}}})},
        {"two orientation values", WriteTiffStructure({.entries = {{kOrientationTag, kTiffShort, 2, 6}}})},
        {"orientation of a type TIFF does not define", WriteTiffStructure({.entries = {{kOrientationTag, 99, 1, 6}}})},
        {"directory past the end", WriteTiffStructure({.directoryOffset = 4000, .entries = {Orientation6()}})},
        {"directory offset far past the end", WriteTiffStructure({.directoryOffset = 0xFFFFFFFF, .entries = {Orientation6()}})},
        {"directory inside the header", WriteTiffStructure({.directoryOffset = 0, .entries = {Orientation6()}})},
        {"directory claims more entries than the data holds",
         WriteTiffStructure({.order = TiffByteOrder::Big, .entryCount = 3, .entries = {Orientation6()}})},
        {"directory of more entries than any picture has", WriteTiffStructure({.entries = tooMany})},
        {"no orientation, and a link back to itself",
         WriteTiffStructure({.entries = {{1, kTiffShort, 1, 6}}, .nextDirectory = 8})},
        {"unknown byte order", WithHeaderByte(OrientationExif(6), 1, 'M')},
        {"BigTIFF's magic number", WithHeaderByte(OrientationExif(6), 2, 43)},
        {"no TIFF structure at all", {'h', 'e', 'l', 'l', 'o'}},
        {"nothing", {}},
    };
}

// Read as untagged, and decoded exactly as the picture without it: same format, same pixels.
TEST(PictureTags, DamagedStructuresReadAsUntagged)
{
    for (const Container& container : Containers()) {
        const clipview::PixelBuffer untagged = DecodeWhole(container.mimeType, container.untagged);
        for (const Hostile& hostile : HostileStructures()) {
            const Bytes tagged = container.tag(container.untagged, hostile.tiff);
            EXPECT_EQ(clipview::ReadPictureTags(container.mimeType, tagged).orientation, Orientation::Upright)
                << container.name << ", " << hostile.what;
            // An Upright answer from ReadPictureTags does not show what the decoder makes of the
            // tag, so the picture is decoded as well.
            const clipview::PixelBuffer decoded = DecodeWhole(container.mimeType, tagged);
            EXPECT_EQ(decoded.Format(), untagged.Format()) << container.name << ", " << hostile.what;
            EXPECT_EQ(HexPixels(decoded), HexPixels(untagged)) << container.name << ", " << hostile.what;
        }
        EXPECT_EQ(clipview::ReadPictureTags(container.mimeType, container.untagged).orientation, Orientation::Upright);
    }
    for (const Hostile& hostile : HostileStructures())
        EXPECT_EQ(clipview::ReadPictureTags("image/tiff", hostile.tiff).orientation, Orientation::Upright)
            << "TIFF file, " << hostile.what;
}

// A TIFF file's orientation out of range leaves the picture as it would be without one.
TEST(PictureTags, TiffFileWithOrientationOutOfRangeDecodesAsUntagged)
{
    const clipview::PixelBuffer untagged = DecodeWhole("image/tiff", WriteRgbTiff(kSide, kSide, Colours(), TiffByteOrder::Little, {}));
    for (const int value : {0, 9})
        EXPECT_EQ(HexPixels(DecodeWhole("image/tiff", WriteRgbTiff(kSide, kSide, Colours(), TiffByteOrder::Little, value))),
                  HexPixels(untagged))
            << "orientation " << value;
}

// Each cut of the structure, down to nothing, ends its directory or its header early.
TEST(PictureTags, EveryCutOfTheStructureReadsAsUntagged)
{
    for (const TiffByteOrder order : {TiffByteOrder::Little, TiffByteOrder::Big}) {
        const Bytes whole = OrientationExif(6, order);
        // Stops one byte short of the whole structure, which would read as 6. With kept = 0 the
        // container gets empty EXIF data.
        for (std::size_t kept = 0; kept < whole.size(); ++kept) {
            const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(kept));
            for (const Container& container : Containers())
                EXPECT_EQ(clipview::ReadPictureTags(container.mimeType, container.tag(container.untagged, cut)).orientation,
                          Orientation::Upright)
                    << container.name << ", " << Name(order) << ", " << kept << " of " << whole.size() << " bytes";
            EXPECT_EQ(clipview::ReadPictureTags("image/tiff", cut).orientation, Orientation::Upright)
                << "TIFF file, " << Name(order) << ", " << kept << " bytes";
        }
    }
}

// Overwrites in place, so the length and all later offsets stay the same. The range is not
// checked: at plus the number of values must lie within bytes.
Bytes Edited(Bytes bytes, std::size_t at, std::initializer_list<std::uint8_t> values)
{
    std::copy(values.begin(), values.end(), bytes.begin() + std::ptrdiff_t(at));
    return bytes;
}

// The RIFF size sits in bytes 4 to 7, lowest first, and counts what follows it: for a whole file,
// the length less 8. The top byte is written as 0, so size must stay below 2^24.
Bytes WithRiffSize(Bytes webp, std::size_t size)
{
    return Edited(std::move(webp), 4, {std::uint8_t(size), std::uint8_t(size >> 8), std::uint8_t(size >> 16), 0});
}

Bytes Cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// Damage to the containers themselves, around EXIF data that would say 6.
TEST(PictureTags, DamagedContainersReadAsUntagged)
{
    const Bytes exif = OrientationExif(6);
    // The edits below rely on APP1 following the start marker: its marker is at byte 2, its length
    // at 4, Exif at 6, the two zeros at 10 and the TIFF structure at 12. A cut at 20 thus keeps 8
    // bytes of the structure, and a length of 1 is less than the length field's own two bytes.
    const Bytes jpeg = WithJpegExif(Jpeg(), exif);
    const Bytes png = WithPngExif(Png(), exif);
    // The chunk starts with its length, so four bytes written here replace that length and leave
    // the type and data alone.
    const std::size_t pngExif = PngChunkAt(png, "eXIf");
    Bytes pngAfterImageData = Png();
    // Just before IEND is after the image data. The chunk itself is well formed; only its place is
    // different.
    InsertPngChunk(pngAfterImageData, PngChunkAt(pngAfterImageData, "IEND"), "eXIf", exif);
    const Bytes webp = WithWebpExif(Webp(), exif);
    // The shortened RIFF size takes off the EXIF chunk's 8-byte header and its data. The chunk is
    // still among the bytes, but outside the file as declared.
    const struct {
        const char* what;
        const char* mimeType;
        Bytes bytes;
    } cases[] = {
        {"a JPEG whose APP1 says Exif without its two zeros", "image/jpeg", Edited(jpeg, 10, {'x'})},
        {"a JPEG whose APP1 runs past the end", "image/jpeg", Edited(jpeg, 4, {0xFF, 0xFF})},
        {"a JPEG whose APP1 is shorter than its length field", "image/jpeg", Edited(jpeg, 4, {0, 1})},
        {"a JPEG cut inside its APP1", "image/jpeg", Cut(jpeg, 20)},
        {"a JPEG whose APP1 follows garbage", "image/jpeg", Edited(jpeg, 2, {0x00})},
        {"a JPEG without its start marker", "image/jpeg", Edited(jpeg, 1, {0xD9})},
        {"a PNG whose eXIf comes after the image data", "image/png", pngAfterImageData},
        {"a PNG whose eXIf runs past the end", "image/png", Edited(png, pngExif, {0x7F, 0xFF, 0xFF, 0xFF})},
        {"a PNG without its signature", "image/png", Edited(png, 1, {'p'})},
        {"a WebP whose VP8X does not announce EXIF", "image/webp", WithWebpExif(Webp(), exif, {.flagged = false})},
        {"a WebP whose RIFF size ends before the EXIF chunk", "image/webp", WithRiffSize(webp, webp.size() - 8 - (8 + exif.size()))},
        {"a WebP whose EXIF chunk runs past the end", "image/webp", Cut(webp, webp.size() - 2)},
        {"a WebP in the simple format with an EXIF chunk", "image/webp", [&] {
             Bytes simple = Webp();
             // The size is written in one byte and no padding follows the data, so the EXIF data
             // must be of even length and under 256 bytes.
             simple.insert(simple.end(), {'E', 'X', 'I', 'F', std::uint8_t(exif.size()), 0, 0, 0});
             simple.insert(simple.end(), exif.begin(), exif.end());
             // The RIFF size takes in the added chunk, which leaves the absence of VP8X as the
             // only reason not to read it.
             return WithRiffSize(simple, simple.size() - 8);
         }()},
    };
    for (const auto& test : cases)
        EXPECT_EQ(clipview::ReadPictureTags(test.mimeType, test.bytes).orientation, Orientation::Upright) << test.what;
}

} // namespace

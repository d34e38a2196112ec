// SPDX-License-Identifier: MIT
// Where each image type keeps its colour description: found where writers put it, joined from
// its parts, and taken as not there when it is damaged, cut short or in the wrong place.
#include "IccEmbedding.h"
#include "PictureTags.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace clipview {
namespace {

using namespace colourtest;

// A stand-in profile: the readers hand bytes over without judging them.
Bytes SomeProfile(std::size_t size = 3000)
{
    Bytes profile(size);
    for (std::size_t i = 0; i < size; ++i)
        profile[i] = std::uint8_t(i * 7 + i / 251);
    return profile;
}

void Append(Bytes& out, std::initializer_list<std::uint8_t> bytes)
{
    out.insert(out.end(), bytes);
}

void AppendBigEndian(Bytes& out, std::uint32_t value)
{
    Append(out, {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)});
}

void AppendLittleEndian(Bytes& out, std::uint32_t value)
{
    Append(out, {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16), std::uint8_t(value >> 24)});
}

// A chunk with a CRC of zeros: the readers leave CRCs to the decoder.
void AppendPngChunk(Bytes& png, std::string_view type, const Bytes& data)
{
    AppendBigEndian(png, std::uint32_t(data.size()));
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    AppendBigEndian(png, 0);
}

// Signature, header, image data, end: the frame the chunks go into.
Bytes BarePng(const Bytes& afterImageData = {})
{
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    AppendPngChunk(png, "IHDR", Bytes(13, 1));
    AppendPngChunk(png, "IDAT", Bytes(20, 0));
    png.insert(png.end(), afterImageData.begin(), afterImageData.end());
    AppendPngChunk(png, "IEND", {});
    return png;
}

const std::uint32_t kChromaticities[8] = {31270, 32900, 64000, 33000, 21000, 71000, 15000, 6000};

Bytes BareJpeg()
{
    return {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xDA, 0x00, 0x02, 0x12, 0x34, 0xFF, 0xD9};
}

// The first ICC segments' number and count bytes, changed in order; WithIccSegments puts the
// segments right after the start of the picture.
Bytes RenumberedSegments(Bytes jpeg, std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> numbers)
{
    std::size_t segment = 2;
    for (const auto& [number, count] : numbers) {
        jpeg[segment + 4 + 12] = number;
        jpeg[segment + 4 + 13] = count;
        segment += 2 + std::size_t(jpeg[segment + 2] << 8 | jpeg[segment + 3]);
    }
    return jpeg;
}

Bytes Webp(bool iccFlag, const Bytes& iccp, std::uint32_t statedIccpSize)
{
    Bytes chunks{'V', 'P', '8', 'X'};
    AppendLittleEndian(chunks, 10);
    Append(chunks, {std::uint8_t(iccFlag ? 0x20 : 0), 0, 0, 0, 0, 0, 0, 0, 0, 0});
    if (!iccp.empty()) {
        Append(chunks, {'I', 'C', 'C', 'P'});
        AppendLittleEndian(chunks, statedIccpSize);
        chunks.insert(chunks.end(), iccp.begin(), iccp.end());
        if (iccp.size() % 2 == 1)
            chunks.push_back(0);
    }
    Append(chunks, {'V', 'P', '8', 'L'});
    AppendLittleEndian(chunks, 6);
    Append(chunks, {0x2F, 0, 0, 0, 0, 0});
    Bytes webp{'R', 'I', 'F', 'F'};
    AppendLittleEndian(webp, std::uint32_t(4 + chunks.size()));
    Append(webp, {'W', 'E', 'B', 'P'});
    webp.insert(webp.end(), chunks.begin(), chunks.end());
    return webp;
}

// A TIFF whose first directory holds a width and the profile's tag, in either byte order, its
// values of the given field type (UNDEFINED, as writers store a profile, unless told).
Bytes Tiff(bool bigEndian, const Bytes& profile, std::uint32_t statedCount, std::uint16_t type = 7)
{
    auto put16 = [&](Bytes& out, std::uint16_t v) {
        bigEndian ? Append(out, {std::uint8_t(v >> 8), std::uint8_t(v)}) : Append(out, {std::uint8_t(v), std::uint8_t(v >> 8)});
    };
    auto put32 = [&](Bytes& out, std::uint32_t v) { bigEndian ? AppendBigEndian(out, v) : AppendLittleEndian(out, v); };
    Bytes tiff;
    Append(tiff, bigEndian ? std::initializer_list<std::uint8_t>{'M', 'M'} : std::initializer_list<std::uint8_t>{'I', 'I'});
    put16(tiff, 42);
    put32(tiff, 8);
    put16(tiff, 2);
    put16(tiff, 256), put16(tiff, 3), put32(tiff, 1), put16(tiff, 4), put16(tiff, 0);
    put16(tiff, 34675), put16(tiff, type), put32(tiff, statedCount), put32(tiff, 8 + 2 + 24 + 4);
    put32(tiff, 0);
    tiff.insert(tiff.end(), profile.begin(), profile.end());
    return tiff;
}

struct TagCase {
    const char* name;
    const char* mimeType;
    std::function<Bytes()> bytes;
    Bytes iccProfile = {};
    bool srgb = false;
    bool gammaAndChromaticities = false;
};

void PrintTo(const TagCase& row, std::ostream* out)
{
    *out << row.name;
}

const TagCase kCases[] = {
    {"PngIccp", "image/png", [] { return WithIccpChunk(BarePng(), SomeProfile()); }, SomeProfile()},
    {"PngEveryChunk", "image/png",
     [] {
         Bytes png = WithPngChunk(BarePng(), "cHRM", ChromaticitiesChunkData(kChromaticities));
         png = WithPngChunk(png, "gAMA", GammaChunkData(45455));
         png = WithPngChunk(png, "sRGB", {0});
         return WithIccpChunk(png, SomeProfile());
     },
     SomeProfile(), true, true},
    {"PngSrgb", "IMAGE/PNG", [] { return WithPngChunk(BarePng(), "sRGB", {0}); }, {}, true},
    {"PngGammaAndChromaticities", "image/png",
     [] { return WithPngChunk(WithPngChunk(BarePng(), "gAMA", GammaChunkData(55556)), "cHRM", ChromaticitiesChunkData(kChromaticities)); },
     {}, false, true},
    // The first of a repeated chunk counts, as libpng reads it.
    {"PngGammaRepeated", "image/png",
     [] {
         Bytes png = WithPngChunk(BarePng(), "gAMA", GammaChunkData(45455));
         png = WithPngChunk(png, "cHRM", ChromaticitiesChunkData(kChromaticities));
         return WithPngChunk(png, "gAMA", GammaChunkData(55556));
     },
     {}, false, true},
    {"PngGammaAlone", "image/png", [] { return WithPngChunk(BarePng(), "gAMA", GammaChunkData(55556)); }},
    // A profile that does not inflate leaves the picture untagged, whatever stands beside it.
    {"PngDamagedIccpBesideSrgb", "image/png",
     [] {
         Bytes data{'p', 0, 0, 0x78, 0x9C, 0xFF, 0xFF, 0xFF};
         return WithPngChunk(WithPngChunk(BarePng(), "sRGB", {0}), "iCCP", data);
     }},
    {"PngIccpCutShort", "image/png",
     [] {
         Bytes png = WithIccpChunk(BarePng(), SomeProfile());
         return Bytes(png.begin(), png.begin() + 60);
     }},
    {"PngIccpAfterImageData", "image/png",
     [] {
         Bytes late;
         AppendPngChunk(late, "sRGB", {0});
         return BarePng(late);
     }},
    {"PngUnnamedIccp", "image/png",
     [] { return WithPngChunk(BarePng(), "iCCP", {0, 0, 0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}); }},
    {"JpegOneSegment", "image/jpeg", [] { return WithIccSegments(BareJpeg(), SomeProfile(), 65519); }, SomeProfile()},
    {"JpegSegmentsInOrder", "image/jpeg", [] { return WithIccSegments(BareJpeg(), SomeProfile(), 700); }, SomeProfile()},
    {"JpegSegmentsReversed", "image/jpeg",
     [] { return WithIccSegments(BareJpeg(), SomeProfile(), 700, SegmentOrder::Reversed); }, SomeProfile()},
    {"JpegSegmentMissing", "image/jpeg", [] { return RenumberedSegments(WithIccSegments(BareJpeg(), SomeProfile(), 700), {{2, 5}}); }},
    {"JpegCountsDisagree", "image/jpeg", [] { return RenumberedSegments(WithIccSegments(BareJpeg(), SomeProfile(), 700), {{1, 6}}); }},
    {"JpegNumberZero", "image/jpeg", [] { return RenumberedSegments(WithIccSegments(BareJpeg(), SomeProfile(), 700), {{0, 5}}); }},
    // Five segments claiming four parts, the last two both number 4: every part is there, but
    // which fourth is the profile's cannot be told.
    {"JpegSegmentNumberRepeated", "image/jpeg",
     [] { return RenumberedSegments(WithIccSegments(BareJpeg(), SomeProfile(), 700), {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 4}}); }},
    {"JpegCutInASegment", "image/jpeg",
     [] {
         Bytes jpeg = WithIccSegments(BareJpeg(), SomeProfile(), 700);
         return Bytes(jpeg.begin(), jpeg.begin() + 1000);
     }},
    {"Webp", "image/webp", [] { return Webp(true, SomeProfile(3001), 3001); }, SomeProfile(3001)},
    {"WebpWithoutTheFlag", "image/webp", [] { return Webp(false, SomeProfile(), 3000); }},
    {"WebpIccpPastTheEnd", "image/webp", [] { return Webp(true, SomeProfile(), 90000); }},
    {"TiffLittleEndian", "image/tiff", [] { return Tiff(false, SomeProfile(), 3000); }, SomeProfile()},
    {"TiffBigEndian", "image/tiff", [] { return Tiff(true, SomeProfile(), 3000); }, SomeProfile()},
    {"TiffProfilePastTheEnd", "image/tiff", [] { return Tiff(false, SomeProfile(), 3001); }},
    {"TiffProfileAsBytes", "image/tiff", [] { return Tiff(false, SomeProfile(), 3000, 1); }, SomeProfile()},
    // Half as many SHORT values cover the profile's bytes; they are numbers, not its bytes.
    {"TiffProfileAsShorts", "image/tiff", [] { return Tiff(false, SomeProfile(), 1500, 3); }},
    {"BmpHasNone", "image/bmp", [] { return WithIccpChunk(BarePng(), SomeProfile()); }},
};

class ColourSpaceTags : public testing::TestWithParam<TagCase> {};

TEST_P(ColourSpaceTags, ReadsWhatTheFileStates)
{
    const TagCase& row = GetParam();
    const Bytes bytes = row.bytes();
    const PictureColourSpace colourSpace = ReadPictureTags(row.mimeType, bytes).colourSpace;
    EXPECT_EQ(colourSpace.iccProfile, row.iccProfile) << row.name;
    EXPECT_EQ(colourSpace.srgb, row.srgb) << row.name;
    ASSERT_EQ(colourSpace.pngGammaAndChromaticities.has_value(), row.gammaAndChromaticities) << row.name;
    if (row.gammaAndChromaticities) {
        const PngGammaAndChromaticities& stated = *colourSpace.pngGammaAndChromaticities;
        EXPECT_EQ(stated.gamma, row.iccProfile.empty() ? 55556u : 45455u) << row.name;
        const std::uint32_t read[8] = {stated.whiteX, stated.whiteY, stated.redX,  stated.redY,
                                       stated.greenX, stated.greenY, stated.blueX, stated.blueY};
        EXPECT_TRUE(std::equal(std::begin(read), std::end(read), std::begin(kChromaticities))) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, ColourSpaceTags, testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

} // namespace
} // namespace clipview

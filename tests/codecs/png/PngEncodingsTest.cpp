// SPDX-License-Identifier: MIT
// Every PNG encoding takes the fast path and decodes to exactly libpng's pixels: whole, and
// reduced to the block averages of libpng's whole picture at every level it halves to.
#include "Exception.h"
#include "Halving.h"
#include "PictureLevels.h"
#include "PngChunks.h"
#include "PngFastPath.h"
#include "PngWithLibpng.h"
#include "PngWriter.h"
#include "TestPixels.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <png.h>
#include <random>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;
using clipview::PixelBuffer;

// libpng's picture with the program's rule for pictures whose alpha is zero throughout, which
// the reduced path applies as it decodes.
PixelBuffer LibpngWithAlphaRule(const Bytes& png)
{
    PixelBuffer pixels = clipview::DecodePngWithLibpng(png);
    ApplyAlphaRule(pixels);
    return pixels;
}

// Whether the fast path decodes the picture: whole as libpng does, and at each level it halves
// to as the halving of libpng's picture. Failures name the level.
testing::AssertionResult DecodesAsLibpng(const Bytes& png)
{
    const PixelBuffer reference = clipview::DecodePngWithLibpng(png);
    Bytes bytes = png;
    const std::optional<clipview::ReducedPicture> whole = clipview::DecodePngFast(bytes, 0, 0);
    if (!whole)
        return testing::AssertionFailure() << "the fast path refused it";
    if (const std::string difference = FirstDifference(whole->pixels, reference); !difference.empty())
        return testing::AssertionFailure() << "whole: " << difference;
    const PixelBuffer withRule = LibpngWithAlphaRule(png);
    const int levels = clipview::HalvingLevels(reference.Width(), reference.Height());
    for (int level = 1; level <= levels; ++level) {
        const std::optional<clipview::ReducedPicture> reduced =
            clipview::DecodePngFast(bytes, reference.Width() >> level, reference.Height() >> level);
        if (!reduced || reduced->level != level)
            return testing::AssertionFailure() << "level " << level << " not reduced to";
        PixelBuffer expected = clipview::HalvedCopy(withRule, level);
        if (reduced->pixels.Format() == clipview::PixelFormat::Argb32)
            expected.Unpremultiply();
        if (const std::string difference = FirstDifference(reduced->pixels, expected); !difference.empty())
            return testing::AssertionFailure() << "level " << level << ": " << difference;
    }
    if (bytes != png)
        return testing::AssertionFailure() << "the bytes were not put back";
    return testing::AssertionSuccess();
}

struct Encoding {
    int colorType;
    int bitDepth;
    bool transparency;
};

std::string Describe(const Encoding& encoding, bool interlaced)
{
    return "colour type " + std::to_string(encoding.colorType) + ", " + std::to_string(encoding.bitDepth) + " bits"
           + (encoding.transparency ? ", tRNS" : "") + (interlaced ? ", interlaced" : "");
}

// Samples from few values, so that rows repeat, runs form and the transparent colour recurs; a
// picture of 40 x 24 halves three times and leaves Adam7's last passes partly filled.
PngFixture Fixture(const Encoding& encoding, bool interlaced, std::mt19937& random)
{
    PngFixture fixture{.width = 40, .height = 24, .colorType = encoding.colorType, .bitDepth = encoding.bitDepth,
                       .interlaced = interlaced};
    const std::size_t rowBytes = PngRowBytes(fixture);
    for (int y = 0; y < fixture.height; ++y)
        for (std::size_t i = 0; i < rowBytes; ++i)
            fixture.samples.push_back(std::uint8_t(random() % 4 * 85 + (y % 3 == 0 ? random() % 256 : 0)));
    if (encoding.colorType == PNG_COLOR_TYPE_PALETTE) {
        const int entries = 1 << encoding.bitDepth;
        for (int i = 0; i < entries; ++i)
            fixture.palette.push_back(std::uint32_t(random()) & 0xFFFFFF);
        if (encoding.transparency)
            for (int i = 0; i < std::min(entries, 9); ++i)
                fixture.paletteAlpha.push_back(std::uint8_t(i * 31));
    } else if (encoding.transparency) {
        // The first stored pixel's colour, which recurs.
        const int channels = encoding.colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
        for (int channel = 0; channel < channels; ++channel) {
            const std::uint8_t* sample = &fixture.samples[std::size_t(channel * encoding.bitDepth / 8)];
            fixture.transparentColor.push_back(encoding.bitDepth == 16 ? std::uint16_t(sample[0] << 8 | sample[1])
                                               : encoding.bitDepth == 8 ? sample[0]
                                                                        : std::uint16_t(sample[0] >> (8 - encoding.bitDepth)));
        }
    }
    return fixture;
}

TEST(PngEncodingsTest, EveryEncodingDecodesAsLibpngDoes)
{
    const Encoding encodings[] = {
        {PNG_COLOR_TYPE_GRAY, 1, false},       {PNG_COLOR_TYPE_GRAY, 2, true},        {PNG_COLOR_TYPE_GRAY, 4, false},
        {PNG_COLOR_TYPE_GRAY, 4, true},        {PNG_COLOR_TYPE_GRAY, 8, false},       {PNG_COLOR_TYPE_GRAY, 8, true},
        {PNG_COLOR_TYPE_GRAY, 16, false},      {PNG_COLOR_TYPE_GRAY, 16, true},       {PNG_COLOR_TYPE_PALETTE, 1, false},
        {PNG_COLOR_TYPE_PALETTE, 2, true},     {PNG_COLOR_TYPE_PALETTE, 4, false},    {PNG_COLOR_TYPE_PALETTE, 8, false},
        {PNG_COLOR_TYPE_PALETTE, 8, true},     {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false}, {PNG_COLOR_TYPE_GRAY_ALPHA, 16, false},
        {PNG_COLOR_TYPE_RGB, 8, true},         {PNG_COLOR_TYPE_RGB, 16, false},       {PNG_COLOR_TYPE_RGB, 16, true},
        {PNG_COLOR_TYPE_RGB_ALPHA, 8, false},  {PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
    };
    std::mt19937 random(5);
    for (const Encoding& encoding : encodings)
        for (bool interlaced : {false, true})
            EXPECT_TRUE(DecodesAsLibpng(WritePng(Fixture(encoding, interlaced, random))))
                << Describe(encoding, interlaced);
}

// The picture with only the first entries of its palette: indices past them stay in the rows.
Bytes ShortenedPalette(Bytes png, std::uint32_t entries)
{
    const std::size_t chunk = PngChunkAt(png, "PLTE");
    const std::uint32_t length = PngChunkLength(png, chunk);
    const auto data = png.begin() + std::ptrdiff_t(chunk + 8);
    png.erase(data + std::ptrdiff_t(3 * entries), data + std::ptrdiff_t(length));
    for (int i = 0; i < 4; ++i)
        png[chunk + std::size_t(i)] = std::uint8_t(3 * entries >> (24 - 8 * i));
    FixPngCrc(png, chunk);
    return png;
}

// libpng reads an index past the palette's end as black, and so must the fast path.
TEST(PngEncodingsTest, IndicesPastThePaletteDecodeAsLibpngDoes)
{
    std::mt19937 random(7);
    for (int depth : {2, 8})
        EXPECT_TRUE(DecodesAsLibpng(
            ShortenedPalette(WritePng(Fixture({PNG_COLOR_TYPE_PALETTE, depth, false}, false, random)), 2)))
            << depth << " bits";
}

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// Pictures from other writers: every colour type and depth, interlaced or not, with and without
// transparency, odd sizes from 1 x 1 up.
TEST(PngEncodingsTest, SuitePicturesDecodeAsLibpngDoes)
{
    const std::filesystem::path suite = "/usr/share/go-1.19/src/image/png/testdata/pngsuite";
    if (!std::filesystem::is_directory(suite))
        GTEST_SKIP() << "no PNG suite in " << suite << " (package golang-1.19-src)";
    int decoded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        if (entry.path().extension() != ".png")
            continue;
        const Bytes png = ReadFile(entry.path());
        EXPECT_TRUE(DecodesAsLibpng(png)) << entry.path().filename();
        ++decoded;
    }
    EXPECT_GE(decoded, 30);
}

} // namespace

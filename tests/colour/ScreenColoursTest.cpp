// SPDX-License-Identifier: MIT
// A picture's pixels into the screen's colours: every pixel format against Little CMS's own
// conversion of the same colours, alpha kept; and the pictures that must stay exactly as stored.
#include "ScreenColours.h"
#include "TestPixels.h"
#include "TestProfiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace clipview {
namespace {

using namespace colourtest;

constexpr PixelFormat kFormats[] = {PixelFormat::Argb32, PixelFormat::Argb32Premultiplied, PixelFormat::Rgb24,
                                    PixelFormat::Rgba32};
// Colours a profile moves far, out of sRGB's gamut among them, and the extremes.
constexpr Rgb kColours[] = {{60, 180, 90}, {250, 20, 20}, {20, 20, 240}, {128, 128, 128},
                            {255, 255, 255}, {0, 0, 0}, {230, 200, 40}};
constexpr int kAlphas[] = {255, 200, 128, 0};
// Little CMS's 8-bit transform against its double-precision one.
constexpr int kTolerance = 2;

bool HasAlpha(PixelFormat format)
{
    return format != PixelFormat::Rgb24;
}

int Premultiplied(int colour, int alpha)
{
    return (colour * alpha + 127) / 255;
}

void SetPixel(PixelBuffer& pixels, int x, int y, std::uint32_t argb)
{
    std::uint8_t* row = pixels.RowBytes(y);
    const std::uint8_t a = std::uint8_t(argb >> 24), r = std::uint8_t(argb >> 16), g = std::uint8_t(argb >> 8),
                       b = std::uint8_t(argb);
    switch (pixels.Format()) {
    case PixelFormat::Rgb24: std::copy_n(std::data({r, g, b}), 3, row + 3 * x); return;
    case PixelFormat::Rgba32: std::copy_n(std::data({r, g, b, a}), 4, row + 4 * x); return;
    case PixelFormat::Argb32:
    case PixelFormat::Argb32Premultiplied: pixels.Row(y)[x] = argb; return;
    }
}

std::uint32_t Word(int alpha, Rgb c)
{
    return std::uint32_t(alpha) << 24 | std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 | std::uint32_t(c[2]);
}

// Each colour in a column, each alpha in a row (one row of opaque pixels without alpha), stored
// as the format stores it.
PixelBuffer Patches(PixelFormat format)
{
    const int rows = HasAlpha(format) ? int(std::size(kAlphas)) : 1;
    PixelBuffer pixels(int(std::size(kColours)), rows, format);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < pixels.Width(); ++x) {
            Rgb colour = kColours[x];
            if (format == PixelFormat::Argb32Premultiplied)
                for (int& channel : colour)
                    channel = Premultiplied(channel, kAlphas[y]);
            SetPixel(pixels, x, y, Word(kAlphas[y], colour));
        }
    return pixels;
}

// What Little CMS makes of the stored pixel: its colour converted, alpha kept; premultiplied
// colours are taken out of their alpha first and put back after.
std::uint32_t Expected(std::uint32_t stored, PixelFormat format, const Profile& picture, const Profile& screen)
{
    const int alpha = int(stored >> 24);
    Rgb colour{int(stored >> 16 & 0xFF), int(stored >> 8 & 0xFF), int(stored & 0xFF)};
    const bool premultiplied = format == PixelFormat::Argb32Premultiplied;
    if (premultiplied && alpha == 0)
        return 0;
    if (premultiplied)
        for (int& channel : colour)
            channel = std::min(255, int(std::lround(channel * 255.0 / alpha)));
    Rgb converted = Converted(picture, screen, colour);
    if (premultiplied)
        for (int& channel : converted)
            channel = Premultiplied(channel, alpha);
    return Word(alpha, converted);
}

Profile NoProfile()
{
    return {};
}

struct ConversionCase {
    const char* name;
    std::function<PictureColourSpace()> picture;
    std::function<Profile()> screen;
    // The profiles Little CMS converts between for the reference; an empty one is sRGB.
    std::function<Profile()> from;
    std::function<Profile()> to = NoProfile;
};

void PrintTo(const ConversionCase& row, std::ostream* out)
{
    *out << row.name;
}

PictureColourSpace Tagged(Profile profile)
{
    PictureColourSpace space;
    space.iccProfile = std::move(profile);
    return space;
}

PictureColourSpace Stated(PngGammaAndChromaticities stated)
{
    PictureColourSpace space;
    space.pngGammaAndChromaticities = stated;
    return space;
}

// PNG's gAMA and cHRM of a wide space: 1/1.8 with ProPhoto-like primaries and a D65 white.
const std::array<double, 8> kWideChromaticities{0.3127, 0.3290, 0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001};
PictureColourSpace WideGammaAndChromaticities()
{
    PngGammaAndChromaticities stated;
    stated.gamma = 55556;
    std::uint32_t* fields[] = {&stated.whiteX, &stated.whiteY, &stated.redX,  &stated.redY,
                               &stated.greenX, &stated.greenY, &stated.blueX, &stated.blueY};
    for (std::size_t i = 0; i < 8; ++i)
        *fields[i] = std::uint32_t(std::lround(kWideChromaticities[i] * 100000));
    return Stated(stated);
}

const ConversionCase kConversions[] = {
    {"BuiltAdobeRgb", [] { return Tagged(AdobeRgbMatrixProfile()); }, NoProfile, AdobeRgbMatrixProfile},
    {"ColordAdobeRgb", [] { return Tagged(ColordProfile("AdobeRGB1998")); }, NoProfile,
     [] { return ColordProfile("AdobeRGB1998"); }},
    {"ProPhoto", [] { return Tagged(ColordProfile("ProPhotoRGB")); }, NoProfile, [] { return ColordProfile("ProPhotoRGB"); }},
    {"SwappedRedAndGreen", [] { return Tagged(ColordProfile("SwappedRedAndGreen")); }, NoProfile,
     [] { return ColordProfile("SwappedRedAndGreen"); }},
    // sRGB's primaries with another curve is no sRGB.
    {"Rec709", [] { return Tagged(ColordProfile("Rec709")); }, NoProfile, [] { return ColordProfile("Rec709"); }},
    {"PngGammaAndChromaticities", WideGammaAndChromaticities, NoProfile,
     [] { return GammaProfile(0.55556, kWideChromaticities); }},
    {"AdobeRgbOnProPhotoScreen", [] { return Tagged(ColordProfile("AdobeRGB1998")); },
     [] { return ColordProfile("ProPhotoRGB"); }, [] { return ColordProfile("AdobeRGB1998"); },
     [] { return ColordProfile("ProPhotoRGB"); }},
    // A screen profile that cannot take colours leaves sRGB as the screen's.
    {"GreyScreenIsSrgb", [] { return Tagged(ColordProfile("AdobeRGB1998")); }, GreyProfile,
     [] { return ColordProfile("AdobeRGB1998"); }},
    {"DamagedScreenIsSrgb", [] { return Tagged(ColordProfile("AdobeRGB1998")); },
     [] { return CutShort(ColordProfile("ProPhotoRGB"), 300); }, [] { return ColordProfile("AdobeRGB1998"); }},
};

class ConvertsLikeLittleCms : public testing::TestWithParam<std::tuple<ConversionCase, PixelFormat>> {};

TEST_P(ConvertsLikeLittleCms, EveryPixelAlphaKept)
{
    const auto& [row, format] = GetParam();
    const PixelBuffer before = Patches(format);
    PixelBuffer pixels = Patches(format);
    ASSERT_TRUE(ConvertToScreenColours(pixels, row.picture(), row.screen())) << row.name;
    EXPECT_EQ(pixels.Format(), format);
    const Profile from = row.from(), to = row.to();
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x) {
            const std::uint32_t expected = Expected(PixelAt(before, x, y), format, from, to);
            const std::uint32_t actual = PixelAt(pixels, x, y);
            EXPECT_EQ(actual >> 24, expected >> 24) << row.name << " pixel " << x << "," << y << ": alpha";
            EXPECT_TRUE(PixelNear(actual, expected, kTolerance))
                << row.name << " pixel " << x << "," << y << ": " << std::hex << actual << " against " << expected;
        }
}

INSTANTIATE_TEST_SUITE_P(Profiles, ConvertsLikeLittleCms, testing::Combine(testing::ValuesIn(kConversions),
                                                                            testing::ValuesIn(kFormats)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_"
                                    + std::to_string(int(std::get<1>(info.param)));
                         });

// The colour the task is about, where a picture editor puts it.
TEST(ConvertsLikeLittleCms, AdobeRgbGreenIsSrgbsDeeperGreen)
{
    PixelBuffer pixels(1, 1, PixelFormat::Rgb24);
    SetPixel(pixels, 0, 0, Word(255, {60, 180, 90}));
    ASSERT_TRUE(ConvertToScreenColours(pixels, Tagged(ColordProfile("AdobeRGB1998")), {}));
    EXPECT_TRUE(PixelNear(PixelAt(pixels, 0, 0), 0xFF00B553u, kTolerance)) << std::hex << PixelAt(pixels, 0, 0);
}

struct StoredCase {
    const char* name;
    std::function<PictureColourSpace()> picture;
    std::function<Profile()> screen = NoProfile;
};

void PrintTo(const StoredCase& row, std::ostream* out)
{
    *out << row.name;
}

PngGammaAndChromaticities StatedSrgb(std::uint32_t gamma)
{
    return {gamma, 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000};
}

Profile WithStatedSize(Profile profile, std::uint32_t size)
{
    for (int i = 0; i < 4; ++i)
        profile[std::size_t(i)] = std::uint8_t(size >> (24 - 8 * i));
    return profile;
}

const StoredCase kAsStored[] = {
    {"Untagged", [] { return PictureColourSpace{}; }},
    {"UntaggedOnAWideScreen", [] { return PictureColourSpace{}; }, [] { return ColordProfile("ProPhotoRGB"); }},
    {"SrgbChunk",
     [] {
         PictureColourSpace space;
         space.srgb = true;
         return space;
     }, [] { return ColordProfile("ProPhotoRGB"); }},
    {"LcmsSrgb", [] { return Tagged(LcmsSrgbProfile()); }},
    {"ColordSrgb", [] { return Tagged(ColordProfile("sRGB")); }},
    {"ColordSrgbOnAWideScreen", [] { return Tagged(ColordProfile("sRGB")); }, [] { return ColordProfile("ProPhotoRGB"); }},
    {"PngGammaAndChromaticitiesOfSrgb", [] { return Stated(StatedSrgb(45455)); }},
    {"PngGammaRoundedDown", [] { return Stated(StatedSrgb(45000)); }},
    {"TheScreensOwnProfile", [] { return Tagged(ColordProfile("AdobeRGB1998")); }, [] { return ColordProfile("AdobeRGB1998"); }},
    // What cannot be used leaves the picture untagged.
    {"RefusedProfile", [] { return Tagged(WithStatedSize(Profile(400, 0x5A), 400)); }},
    {"CutShort", [] { return Tagged(CutShort(ColordProfile("AdobeRGB1998"), 2000)); }},
    {"CutShortSizeRestated", [] { return Tagged(WithStatedSize(CutShort(ColordProfile("AdobeRGB1998"), 2000), 2000)); }},
    {"HeaderOnly", [] { return Tagged(WithStatedSize(CutShort(ColordProfile("AdobeRGB1998"), 132), 132)); }},
    {"StatesAHugeSize", [] { return Tagged(WithStatedSize(ColordProfile("AdobeRGB1998"), 0xFFFFFFFF)); }},
    {"GreyProfile", [] { return Tagged(GreyProfile()); }},
    {"CmykProfile", [] { return Tagged(SwappedInksProfile()); }},
    {"NamedColours", [] { return Tagged(ColordProfile("x11-colors")); }},
    // An invalid profile is not replaced by what the chunks beside it state.
    {"RefusedProfileBesideGamma",
     [] {
         PictureColourSpace space = WideGammaAndChromaticities();
         space.iccProfile = CutShort(ColordProfile("AdobeRGB1998"), 2000);
         return space;
     }},
    {"PngGammaOfZero", [] { return Stated(PngGammaAndChromaticities{}); }},
    {"PngPrimariesInOnePoint",
     [] { return Stated(PngGammaAndChromaticities{45455, 31270, 32900, 30000, 60000, 30000, 60000, 30000, 60000}); }},
};

class LeavesPixelsAsStored : public testing::TestWithParam<std::tuple<StoredCase, PixelFormat>> {};

TEST_P(LeavesPixelsAsStored, ByteForByte)
{
    const auto& [row, format] = GetParam();
    PixelBuffer pixels = Patches(format);
    PixelBuffer before = Patches(format);
    EXPECT_FALSE(ConvertToScreenColours(pixels, row.picture(), row.screen())) << row.name;
    ASSERT_EQ(pixels.ByteSize(), before.ByteSize());
    EXPECT_TRUE(std::equal(pixels.Bytes(), pixels.Bytes() + pixels.ByteSize(), before.Bytes()))
        << row.name << ":\n" << HexPixels(pixels) << "against\n" << HexPixels(before);
}

INSTANTIATE_TEST_SUITE_P(Pictures, LeavesPixelsAsStored,
                         testing::Combine(testing::ValuesIn(kAsStored), testing::ValuesIn(kFormats)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_"
                                    + std::to_string(int(std::get<1>(info.param)));
                         });

} // namespace
} // namespace clipview

// SPDX-License-Identifier: MIT
// A CMYK picture's inks through its profile into sRGB, stored plainly or inverted, against Little
// CMS's own conversion; and the profiles that leave the inks to the plain formula.
#include "InkColours.h"
#include "TestPixels.h"
#include "TestProfiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace clipview {
namespace {

using namespace colourtest;

using Inks = std::array<int, 4>;
// Each ink alone, black, none, and mixes.
constexpr Inks kInks[] = {{255, 0, 0, 0},  {0, 255, 0, 0},   {0, 0, 255, 0},   {0, 0, 0, 255},
                          {0, 0, 0, 0},    {40, 200, 90, 30}, {128, 128, 128, 0}, {10, 60, 230, 100}};

// One word a pixel, its bytes C M Y K as the JPEG decoder leaves them.
PixelBuffer InkPixels(InkStorage storage)
{
    PixelBuffer pixels(int(std::size(kInks)), 1);
    for (std::size_t i = 0; i < std::size(kInks); ++i) {
        std::uint8_t bytes[4];
        for (std::size_t ink = 0; ink < 4; ++ink)
            bytes[ink] = std::uint8_t(storage == InkStorage::Inverted ? 255 - kInks[i][ink] : kInks[i][ink]);
        std::memcpy(&pixels.Row(0)[i], bytes, 4);
    }
    return pixels;
}

class InksThroughTheirProfile : public testing::TestWithParam<InkStorage> {};

TEST_P(InksThroughTheirProfile, AsLittleCmsConvertsThem)
{
    const Profile profile = SwappedInksProfile();
    PixelBuffer pixels = InkPixels(GetParam());
    ASSERT_TRUE(ConvertInksToSrgb(pixels, GetParam(), profile));
    for (std::size_t i = 0; i < std::size(kInks); ++i) {
        const Rgb rgb = InksConverted(profile, kInks[i]);
        const std::uint32_t expected = 0xFF000000u | std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | std::uint32_t(rgb[2]);
        EXPECT_TRUE(PixelNear(pixels.Row(0)[i], expected, 2))
            << "inks " << i << ": " << std::hex << pixels.Row(0)[i] << " against " << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, InksThroughTheirProfile, testing::Values(InkStorage::Plain, InkStorage::Inverted),
                         [](const auto& info) { return info.param == InkStorage::Plain ? "Plain" : "Inverted"; });

struct RefusedCase {
    const char* name;
    Profile (*profile)();
};

const RefusedCase kRefused[] = {
    {"None", [] { return Profile{}; }},
    {"Rgb", [] { return ColordProfile("AdobeRGB1998"); }},
    {"Grey", GreyProfile},
    {"CutShort", [] { return CutShort(SwappedInksProfile(), 400); }},
    {"Garbage", [] { return Profile(3000, 0x41); }},
};

TEST(InksThroughTheirProfile, OtherProfilesLeaveTheInks)
{
    for (const RefusedCase& row : kRefused) {
        PixelBuffer pixels = InkPixels(InkStorage::Plain);
        EXPECT_FALSE(ConvertInksToSrgb(pixels, InkStorage::Plain, row.profile())) << row.name;
        EXPECT_EQ(HexPixels(pixels), HexPixels(InkPixels(InkStorage::Plain))) << row.name;
    }
}

} // namespace
} // namespace clipview

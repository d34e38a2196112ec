// SPDX-License-Identifier: MIT
// A CMYK JPEG shows its inks through the CMYK profile it carries, however its segments are laid
// out; without one it keeps the plain formula, and a profile that does not join up never costs
// the picture.
#include "IccEmbedding.h"
#include "JpegDecoder.h"
#include "JpegWriter.h"
#include "TestPixels.h"
#include "TestProfiles.h"

#include <gtest/gtest.h>

#include <string>

namespace clipview {
namespace {

using namespace colourtest;

using Inks = std::array<int, 4>;
// Four blocks of one ink mix each (stored inverted where the file carries Adobe's mark), side by side, 16 pixels square so JPEG keeps them flat.
constexpr Inks kBlocks[] = {{255, 0, 0, 0}, {0, 200, 0, 0}, {30, 60, 230, 0}, {0, 0, 0, 128}};
constexpr int kBlock = 16;
// JPEG at full quality moves flat colours by a level or two, the profile's grid a little more.
constexpr int kTolerance = 6;

Bytes CmykBlocks(JpegFixture::Kind kind)
{
    JpegFixture fixture{kBlock * int(std::size(kBlocks)), kBlock, kind};
    fixture.fillRow = [kind](int, std::uint8_t* row) {
        for (int x = 0; x < kBlock * int(std::size(kBlocks)); ++x)
            for (int ink = 0; ink < 4; ++ink) {
                const int value = kBlocks[x / kBlock][std::size_t(ink)];
                row[4 * x + ink] = std::uint8_t(kind == JpegFixture::Kind::PlainCmyk ? value : 255 - value);
            }
    };
    return WriteJpeg(fixture);
}

std::uint32_t Word(Rgb rgb)
{
    return 0xFF000000u | std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | std::uint32_t(rgb[2]);
}

// The plain formula: each ink's opposite light, darkened by black.
std::uint32_t PlainlyConverted(Inks inks)
{
    const auto light = [&](int ink) { return (255 - ink) * (255 - inks[3]) / 255; };
    return Word({light(inks[0]), light(inks[1]), light(inks[2])});
}

struct CmykCase {
    const char* name;
    JpegFixture::Kind kind;
    std::size_t chunkBytes; // 0: no profile
    SegmentOrder order = SegmentOrder::InOrder;
    bool throughProfile = true;
};

void PrintTo(const CmykCase& row, std::ostream* out)
{
    *out << row.name;
}

const CmykCase kCases[] = {
    {"AdobeInvertedOneSegment", JpegFixture::Kind::AdobeCmyk, 65519},
    {"PlainSegmentsReversed", JpegFixture::Kind::PlainCmyk, 20000, SegmentOrder::Reversed},
    {"YcckManySegments", JpegFixture::Kind::Ycck, 5000},
    {"NoProfile", JpegFixture::Kind::AdobeCmyk, 0, SegmentOrder::InOrder, false},
};

class CmykJpeg : public testing::TestWithParam<CmykCase> {};

TEST_P(CmykJpeg, ShowsTheInksItsProfileMeans)
{
    const CmykCase& row = GetParam();
    const Profile profile = SwappedInksProfile();
    Bytes jpeg = CmykBlocks(row.kind);
    if (row.chunkBytes > 0)
        jpeg = WithIccSegments(jpeg, profile, row.chunkBytes, row.order);
    const ReducedPicture picture = DecodeJpeg(jpeg, 0, 0);
    for (std::size_t block = 0; block < std::size(kBlocks); ++block) {
        const std::uint32_t expected =
            row.throughProfile ? Word(InksConverted(profile, kBlocks[block])) : PlainlyConverted(kBlocks[block]);
        const std::uint32_t actual = PixelAt(picture.pixels, int(block) * kBlock + kBlock / 2, kBlock / 2);
        EXPECT_TRUE(PixelNear(actual, expected, kTolerance))
            << row.name << ", block " << block << ": " << std::hex << actual << " against " << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(Jpeg, CmykJpeg, testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

// Segments that do not join up (the second missing) leave the inks to the plain formula.
TEST(CmykJpegProfile, OneSegmentMissingKeepsThePlainFormula)
{
    const Bytes whole = WithIccSegments(CmykBlocks(JpegFixture::Kind::AdobeCmyk), SwappedInksProfile(), 20000);
    // The second segment starts after the start marker and the first segment.
    const std::size_t second = 2 + 2 + (std::size_t(whole[4]) << 8 | whole[5]);
    const std::size_t secondLength = 2 + (std::size_t(whole[second + 2]) << 8 | whole[second + 3]);
    Bytes jpeg(whole.begin(), whole.begin() + std::ptrdiff_t(second));
    jpeg.insert(jpeg.end(), whole.begin() + std::ptrdiff_t(second + secondLength), whole.end());
    const ReducedPicture picture = DecodeJpeg(jpeg, 0, 0);
    EXPECT_TRUE(PixelNear(PixelAt(picture.pixels, kBlock / 2, kBlock / 2), PlainlyConverted(kBlocks[0]), kTolerance));
}

} // namespace
} // namespace clipview

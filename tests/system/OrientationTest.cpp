// SPDX-License-Identifier: MIT
// Photos show upright through the real program: a quadrant picture stored turned each of the
// eight ways, with its orientation in its EXIF data, as JPEG, PNG and WebP from a real clipboard
// owner, shows with its quadrants in place and placed at its upright size; a large one also
// after a resize, which is drawn from the screen's copy.
#include "ClipboardOffer.h"
#include "ClipviewWindow.h"
#include "PictureChecks.h"
#include "SystemHarness.h"
#include "TaggedPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clipview::systemtest {
namespace {

struct TurnedCase {
    std::string name;
    const char* file;
    const char* type;
    int orientation;
    QSize upright;
    int tolerance;
    bool resize = false;
};

void PrintTo(const TurnedCase& row, std::ostream* out)
{
    *out << row.file << ", orientation " << row.orientation << ", upright " << row.upright.width() << "x"
         << row.upright.height();
}

// Wider than high, so a picture left on its side is placed in another rectangle; quadrants of
// 160 x 96, whole blocks of 16 pixels either way.
const QSize kUpright(320, 192);
// Twice the test screen (1280 x 1024) and more either way, so the decoders reduce it.
const QSize kLarge(4096, 2560);

std::vector<TurnedCase> Rows()
{
    std::vector<TurnedCase> rows;
    const struct {
        const char* name;
        const char* file;
        const char* type;
        int tolerance;
    } types[] = {{"Jpeg", "turned.jpg", "image/jpeg", 24}, {"Png", "turned.png", "image/png", 0}, {"Webp", "turned.webp", "image/webp", 0}};
    for (const auto& type : types)
        for (int orientation = 1; orientation <= 8; ++orientation)
            rows.push_back({std::string(type.name) + std::to_string(orientation), type.file, type.type, orientation, kUpright,
                            type.tolerance});
    rows.push_back({"LargeJpeg6", "large.jpg", "image/jpeg", 6, kLarge, 24, true});
    rows.push_back({"LargePng8", "large.png", "image/png", 8, kLarge, 0, true});
    return rows;
}

class Orientation : public testing::TestWithParam<TurnedCase> {};

TEST_P(Orientation, ShowsUprightAtTheUprightSize)
{
    const TurnedCase& row = GetParam();
    ScratchDir scratch;
    MakeTurnedQuadrantPicture(scratch / row.file, row.upright, row.orientation);
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch);
    ASSERT_NE(program.Window(), 0u) << "stderr: " << program.Process().Errors();
    const QColor face = FaceColour(program.Shot());
    ClipboardOffer offer(row.type, scratch / row.file, scratch);
    ASSERT_TRUE(offer.Ready());

    // Quadrant colours are far from the face's grey, so an edge pixel blended with the face still
    // stands out from it; the JPEG's compression only moves colours a little.
    const QImage shot = ShowAndWaitForPicture(program, row.upright, face, row.tolerance, 60s);
    EXPECT_TRUE(ShowsQuadrants(shot, row.upright, face, row.tolerance, Buttons()));
    EXPECT_TRUE(PictureBoundsAre(shot, PlacedIn(row.upright, shot.size()), face, 6, Buttons()));

    if (row.resize) {
        const QSize resized(500, 650);
        ASSERT_TRUE(ResizeWindow(program.Window(), resized));
        const QImage after = WaitForShot(program.Window(), [&](const QImage& s) {
            return s.size() == resized && bool(ShowsQuadrants(s, row.upright, face, row.tolerance, Buttons()));
        });
        EXPECT_TRUE(ShowsQuadrants(after, row.upright, face, row.tolerance, Buttons())) << "after the resize";
        EXPECT_TRUE(PictureBoundsAre(after, PlacedIn(row.upright, after.size()), face, 6, Buttons())) << "after the resize";
    }
    EXPECT_TRUE(ClosesWithZero(program));
}

INSTANTIATE_TEST_SUITE_P(Exif, Orientation, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<TurnedCase>& info) { return info.param.name; });

} // namespace
} // namespace clipview::systemtest

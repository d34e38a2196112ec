// SPDX-License-Identifier: MIT
// A shown picture follows the window's size by the placement rule; the buttons keep their
// place and size.
#include "ClipboardOffer.h"
#include "ClipviewWindow.h"
#include "PictureChecks.h"
#include "PictureFiles.h"
#include "PixelChecks.h"
#include "SystemHarness.h"

#include <gtest/gtest.h>

namespace clipview::systemtest {
namespace {

TEST(Resize, PictureFollowsTheWindowButtonsStay)
{
    ScratchDir scratch;
    const QSize picture(1400, 700);
    MakeQuadrantPicture(scratch / "wide.png", picture);
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch);
    ASSERT_NE(program.Window(), 0u) << "stderr: " << program.Process().Errors();
    const QColor face = FaceColour(program.Shot());

    ClipboardOffer offer("image/png", scratch / "wide.png", scratch);
    ASSERT_TRUE(offer.Ready());
    program.ClickAt(kShowButton.center());
    // Twice as wide as high, the picture takes the window's full width at both sizes.
    const QRect startPlace(0, 0, 700, 350);
    const QImage shown = WaitForShot(
        program.Window(), [&](const QImage& shot) { return bool(PictureBoundsAre(shot, startPlace, face, 6, Buttons())); });
    EXPECT_TRUE(PictureBoundsAre(shown, startPlace, face, 6, Buttons())) << "at 700 x 497";
    EXPECT_TRUE(ShowsQuadrants(shown, picture, face, 6, Buttons())) << "at 700 x 497";

    const QSize resized(400, 600);
    ASSERT_TRUE(ResizeWindow(program.Window(), resized));
    const QRect resizedPlace(0, 0, 400, 200);
    const QImage after = WaitForShot(program.Window(), [&](const QImage& shot) {
        return shot.size() == resized && bool(PictureBoundsAre(shot, resizedPlace, face, 6, Buttons()));
    });
    ASSERT_EQ(after.width(), resized.width());
    ASSERT_EQ(after.height(), resized.height());
    EXPECT_TRUE(PictureBoundsAre(after, resizedPlace, face, 6, Buttons())) << "at 400 x 600";
    EXPECT_TRUE(ShowsQuadrants(after, picture, face, 6, Buttons())) << "at 400 x 600";

    // Hover and focus are unchanged by the resize, so each button's visible part is the same
    // pixels as before. Its right side is cut off by the window's new edge; the rounded corners
    // on its left blend with the picture beneath and are left out.
    for (const QRect& button : Buttons()) {
        const QRect visible = button.intersected(after.rect());
        EXPECT_TRUE(SameInside(shown, after, visible.adjusted(3, 0, 0, 0))) << "button at y " << button.top();
        EXPECT_TRUE(SameInside(shown, after, visible.adjusted(0, 3, 0, -3))) << "button at y " << button.top();
    }
    EXPECT_TRUE(ClosesWithZero(program));
}

} // namespace
} // namespace clipview::systemtest

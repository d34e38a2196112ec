// SPDX-License-Identifier: MIT
// A screen reader hears a photo's upright size: one stored on its side, with an EXIF orientation
// of 6, is described as the picture it shows.
#include "AccessibleTree.h"
#include "ClipboardOffer.h"
#include "ClipviewWindow.h"
#include "PictureChecks.h"
#include "SystemHarness.h"
#include "TaggedPictures.h"

#include <gtest/gtest.h>

namespace clipview::systemtest {
namespace {

TEST(Accessibility, TurnedPhotoIsDescribedAtItsUprightSize)
{
    const QSize upright(320, 192);
    ScratchDir scratch;
    MakeTurnedQuadrantPicture(scratch / "photo.jpg", upright, 6);
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch, {{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}});
    ASSERT_NE(program.Window(), 0u) << "stderr: " << program.Process().Errors();
    const QColor face = FaceColour(program.Shot());

    ClipboardOffer offer("image/jpeg", scratch / "photo.jpg", scratch);
    ASSERT_TRUE(offer.Ready());
    ASSERT_TRUE(ShowsQuadrants(ShowAndWaitForPicture(program, upright, face, 24), upright, face, 24, Buttons()));
    std::string errors;
    const AccessibleObjects tree = AccessibleTree(program.Process().Pid(), errors);
    EXPECT_TRUE(HasObject(tree, "image", "Picture", "Shows a picture of 320 by 192 pixels.")) << errors;
    EXPECT_TRUE(ClosesWithZero(program));
}

} // namespace
} // namespace clipview::systemtest

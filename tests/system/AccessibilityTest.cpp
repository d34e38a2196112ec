// SPDX-License-Identifier: MIT
// What a screen reader meets, read through AT-SPI from the running program on the test's own
// D-Bus session: a frame named as the window, two named buttons, a picture area that says
// whether it shows a picture and how large, and the message box's text.
#include "AccessibleTree.h"
#include "ClipboardOffer.h"
#include "ClipviewWindow.h"
#include "PictureChecks.h"
#include "PictureFiles.h"
#include "SystemHarness.h"

#include <gtest/gtest.h>

namespace clipview::systemtest {
namespace {

TEST(Accessibility, ScreenReaderSeesWindowButtonsPictureAndMessage)
{
    const QSize picture(320, 200);
    ScratchDir scratch;
    MakeQuadrantPicture(scratch / "picture.png", picture);
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch, {{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}});
    ASSERT_NE(program.Window(), 0u) << "stderr: " << program.Process().Errors();
    const QColor face = FaceColour(program.Shot());

    std::string errors;
    AccessibleObjects tree = AccessibleTree(program.Process().Pid(), errors);
    ASSERT_FALSE(tree.empty()) << errors;
    EXPECT_TRUE(HasObject(tree, "frame", kCaption));
    EXPECT_TRUE(HasObject(tree, "push button", "Show pictures"));
    EXPECT_TRUE(HasObject(tree, "push button", "Clear"));
    EXPECT_TRUE(HasObject(tree, "image", "Picture", "Shows no picture."));

    {
        ClipboardOffer offer("image/png", scratch / "picture.png", scratch);
        ASSERT_TRUE(offer.Ready());
        ASSERT_TRUE(ShowsQuadrants(ShowAndWaitForPicture(program, picture, face, 6), picture, face, 6, Buttons()));
        tree = AccessibleTree(program.Process().Pid(), errors);
        EXPECT_TRUE(HasObject(tree, "image", "Picture", "Shows a picture of 320 by 200 pixels.")) << errors;
    }

    program.ClickAt(kClearButton.center());
    ASSERT_TRUE(WaitForEventsHandled(program.Window()));
    tree = AccessibleTree(program.Process().Pid(), errors);
    EXPECT_TRUE(HasObject(tree, "image", "Picture", "Shows no picture.")) << errors;

    program.ClickAt(kShowButton.center());
    ASSERT_TRUE(WaitForWindow(kTitle, 20s)) << "no message box";
    EXPECT_TRUE(HasObject(WaitForAccessibleWindow(program.Process().Pid(), "alert", kTitle), "label", kNoPictureText));
    PressReturn();
    EXPECT_TRUE(WaitUntilNoWindow(kTitle));
    EXPECT_TRUE(ClosesWithZero(program));
}

} // namespace
} // namespace clipview::systemtest

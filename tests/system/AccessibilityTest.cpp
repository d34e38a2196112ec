// SPDX-License-Identifier: MIT
// What a screen reader meets, read through AT-SPI from the running program on the test's own
// D-Bus session: a frame named as the window, two named buttons, a picture area that says
// whether it shows a picture and how large, and the message box's text.
#include "ClipboardOffer.h"
#include "ClipviewWindow.h"
#include "PictureChecks.h"
#include "PictureFiles.h"
#include "SystemHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace clipview::systemtest {
namespace {

struct AccessibleObject {
    int depth = 0;
    std::string role, name, description, states;
};

std::vector<AccessibleObject> AccessibleTree(const ChildProcess& program, std::string& errors)
{
    const CommandResult read = RunCommand({CLIPVIEW_ACCESSIBLE_TREE, std::to_string(program.Pid())});
    errors = read.errors;
    std::vector<AccessibleObject> tree;
    std::istringstream lines(read.output);
    for (std::string line; std::getline(lines, line);) {
        AccessibleObject object;
        std::istringstream fields(line);
        std::string depth;
        std::getline(fields, depth, '\t');
        std::getline(fields, object.role, '\t');
        std::getline(fields, object.name, '\t');
        std::getline(fields, object.description, '\t');
        std::getline(fields, object.states, '\t');
        object.depth = std::stoi(depth);
        tree.push_back(object);
    }
    return tree;
}

// The one object of this role and name, with its description.
testing::AssertionResult HasObject(const std::vector<AccessibleObject>& tree, const std::string& role,
                                   const std::string& name, const std::string& description = "*")
{
    std::ostringstream seen;
    for (const AccessibleObject& object : tree) {
        if (object.role == role && object.name == name && (description == "*" || object.description == description))
            return testing::AssertionSuccess();
        seen << "\n  " << std::string(std::size_t(object.depth) * 2, ' ') << object.role << " '" << object.name
             << "' '" << object.description << "'";
    }
    return testing::AssertionFailure() << "no " << role << " '" << name << "' described '" << description
                                       << "' in:" << seen.str();
}

TEST(Accessibility, ScreenReaderSeesWindowButtonsPictureAndMessage)
{
    const QSize picture(320, 200);
    ScratchDir scratch;
    MakeQuadrantPicture(scratch / "picture.png", picture);
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch, {{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}});
    ASSERT_NE(program.Window(), 0u) << "stderr: " << program.Process().Errors();
    const QColor face = FaceColour(program.Shot());

    std::string errors;
    std::vector<AccessibleObject> tree = AccessibleTree(program.Process(), errors);
    ASSERT_FALSE(tree.empty()) << errors;
    EXPECT_TRUE(HasObject(tree, "frame", kCaption));
    EXPECT_TRUE(HasObject(tree, "push button", "Show pictures"));
    EXPECT_TRUE(HasObject(tree, "push button", "Clear"));
    EXPECT_TRUE(HasObject(tree, "image", "Picture", "Shows no picture."));

    {
        ClipboardOffer offer("image/png", scratch / "picture.png", scratch);
        ASSERT_TRUE(offer.Ready());
        ASSERT_TRUE(ShowsQuadrants(ShowAndWaitForPicture(program, picture, face, 6), picture, face, 6, Buttons()));
        tree = AccessibleTree(program.Process(), errors);
        EXPECT_TRUE(HasObject(tree, "image", "Picture", "Shows a picture of 320 by 200 pixels.")) << errors;
    }

    program.ClickAt(kClearButton.center());
    ASSERT_TRUE(WaitForEventsHandled(program.Window()));
    tree = AccessibleTree(program.Process(), errors);
    EXPECT_TRUE(HasObject(tree, "image", "Picture", "Shows no picture.")) << errors;

    program.ClickAt(kShowButton.center());
    ASSERT_TRUE(WaitForWindow(kTitle, 20s)) << "no message box";
    tree = AccessibleTree(program.Process(), errors);
    EXPECT_TRUE(HasObject(tree, "label", kNoPictureText)) << errors;
    PressReturn();
    EXPECT_TRUE(WaitUntilNoWindow(kTitle));
    EXPECT_TRUE(ClosesWithZero(program));
}

} // namespace
} // namespace clipview::systemtest

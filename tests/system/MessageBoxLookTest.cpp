// SPDX-License-Identifier: MIT
// How the message boxes look: captioned with the application title, showing their text, with
// one button, OK, and the icon of their kind: none on the no-picture message, the stop sign on a
// reported failure. Caption, text and buttons as a screen reader reads them; the icon as drawn.
#include "AccessibleTree.h"
#include "ClipviewWindow.h"
#include "PixelChecks.h"
#include "SystemHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

namespace clipview::systemtest {
namespace {

enum class Icon { None, Stop };

struct MessageBox {
    const char* name;
    const char* description;
    const char* executable;
    std::optional<std::string> mainCaption; // none: the box comes at start, before any window
    QPoint click;                           // in the main window, to bring the box
    std::string title;
    std::string text;
    Icon icon;
};

void PrintTo(const MessageBox& row, std::ostream* out)
{
    *out << row.description;
}

const MessageBox kBoxes[] = {
    {"NoPicture", "the no-picture message", CLIPVIEW_EXECUTABLE, kCaption, kShowButton.center(), kTitle,
     kNoPictureText, Icon::None},
    {"HandlerFailure", "a failure reported from a click's handler", CLIPVIEW_THROWINGHANDLERS, "Handlers",
     QPoint(120, 30), "throwinghandlers", "Boom.", Icon::Stop},
    {"StartFailure", "a failure reported at start", CLIPVIEW_FAILINGSTART, std::nullopt, QPoint(), "failingstart",
     "Resource TMISSINGFORM not found.", Icon::Stop},
};

bool Dark(QRgb pixel)
{
    return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

bool AnyDark(const QImage& shot, QRect area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Dark(shot.pixel(x, y)))
                return true;
    return false;
}

// The stop sign is a red disc: hundreds of pure red pixels at the icon's usual 32 x 32.
int StopRedPixels(const QImage& shot, QRect area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += Near(shot.pixel(x, y), QColor(255, 0, 0), 40) ? 1 : 0;
    return count;
}

std::string Names(const AccessibleObjects& objects)
{
    std::string names;
    for (const AccessibleObject& object : objects)
        names += " '" + object.name + "'";
    return names;
}

class MessageBoxLookTest : public testing::TestWithParam<MessageBox> {};

TEST_P(MessageBoxLookTest, CaptionTextOneOkButtonAndItsIcon)
{
    const MessageBox& row = GetParam();
    ScratchDir scratch;
    ChildProcess program({row.executable}, scratch / "program", {{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}});
    if (row.mainCaption) {
        const std::optional<WindowId> main = WaitForWindow(*row.mainCaption);
        ASSERT_TRUE(main) << "no main window; stderr: " << program.Errors();
        Click(*main, row.click);
    }
    const std::optional<WindowId> box = WaitForWindow(row.title, 20s);
    ASSERT_TRUE(box) << "no box captioned '" << row.title << "'; stderr: " << program.Errors();

    const AccessibleObjects objects = WaitForAccessibleWindow(program.Pid(), "alert", row.title);
    ASSERT_FALSE(objects.empty()) << "no alert named '" << row.title << "' on the accessibility bus";
    const AccessibleObjects labels = WithRole(objects, "label");
    const auto label = std::find_if(labels.begin(), labels.end(),
                                    [&](const AccessibleObject& object) { return object.name == row.text; });
    ASSERT_NE(label, labels.end()) << HasObject(objects, "label", row.text).message();
    const AccessibleObjects buttons = WithRole(objects, "push button");
    ASSERT_EQ(buttons.size(), 1u) << "buttons:" << Names(buttons);
    EXPECT_EQ(buttons.front().name, "OK");
    const AccessibleObjects images = WithRole(objects, "image");
    EXPECT_EQ(std::count_if(images.begin(), images.end(), Showing), row.icon == Icon::Stop ? 1 : 0)
        << "icons a screen reader sees";

    // The box is drawn all at once, so its button's caption shows the rest is drawn too.
    const QPoint origin = WindowGeometry(*box).topLeft();
    const QRect button = buttons.front().extents.translated(-origin);
    const QImage shot = WaitForShot(*box, [&](const QImage& drawn) { return AnyDark(drawn, button); });
    ASSERT_TRUE(AnyDark(shot, button)) << "the box's button shows no caption";
    // The icon sits left of the text, above the button row; without one, that is bare face.
    const QRect iconArea(QPoint(0, 0), QPoint(label->extents.left() - origin.x() - 1, button.top() - 1));
    ASSERT_FALSE(iconArea.isEmpty()) << "the text starts at the box's left edge";
    if (row.icon == Icon::Stop)
        EXPECT_GE(StopRedPixels(shot, iconArea), 200) << "no stop sign left of the text";
    else
        EXPECT_TRUE(AreaIs(shot, iconArea, QColor(shot.pixel(0, 0)))) << "something is drawn left of the text";
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxLookTest, testing::ValuesIn(kBoxes),
                         [](const testing::TestParamInfo<MessageBox>& info) { return std::string(info.param.name); });

} // namespace
} // namespace clipview::systemtest

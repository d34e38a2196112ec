// SPDX-License-Identifier: MIT
// The main window at start: its caption, client size, face colour, icon and buttons, and a real
// close request ending the process with 0; Qt's own command-line options change none of it.
#include "ClipviewWindow.h"
#include "PixelChecks.h"
#include "SystemHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace clipview::systemtest {
namespace {

// Each button's outline lies exactly on its rectangle's edges (its rounded corners left out),
// the face colour runs right up to it, and its caption is drawn inside.
testing::AssertionResult ButtonsWhereTheLayoutPutsThem(const QImage& shot, const QColor& face)
{
    const struct {
        const char* name;
        QRect area;
    } buttons[] = {{"Show pictures", kShowButton}, {"Clear", kClearButton}};
    for (const auto& button : buttons) {
        const QRect r = button.area;
        const QRect edges[] = {{r.left() + 3, r.top(), r.width() - 6, 1}, {r.left() + 3, r.bottom(), r.width() - 6, 1},
                               {r.left(), r.top() + 3, 1, r.height() - 6}, {r.right(), r.top() + 3, 1, r.height() - 6}};
        const QRect outside[] = {{r.left(), r.top() - 1, r.width(), 1}, {r.left(), r.bottom() + 1, r.width(), 1},
                                 {r.left() - 1, r.top(), 1, r.height()}, {r.right() + 1, r.top(), 1, r.height()}};
        for (const QRect& edge : edges) {
            if (!AreaIsNot(shot, edge, face, 8))
                return testing::AssertionFailure() << button.name << ": no outline";
        }
        for (const QRect& ring : outside) {
            if (!AreaIs(shot, ring, face))
                return testing::AssertionFailure() << button.name << ": something drawn around it";
        }
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += qGray(shot.pixel(x, y)) < 80;
        if (dark <= 100)
            return testing::AssertionFailure() << button.name << " has no caption drawn";
    }
    return testing::AssertionSuccess();
}

TEST(MainWindow, OpensWithItsLayoutAndEndsWithZeroOnClose)
{
    ScratchDir scratch;
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch);
    ASSERT_NE(program.Window(), 0u) << "no window captioned Clipboard; stderr: " << program.Process().Errors();

    const QRect geometry = WindowGeometry(program.Window());
    EXPECT_EQ(geometry.width(), kClientSize.width());
    EXPECT_EQ(geometry.height(), kClientSize.height());

    const QImage shot = program.Shot();
    ASSERT_EQ(shot.width(), kClientSize.width());
    ASSERT_EQ(shot.height(), kClientSize.height());
    const QColor face = FaceColour(shot);
    const QColor buttonColour = PaletteButtonColour();
    ASSERT_TRUE(buttonColour.isValid()) << "the palette's Button colour could not be read";
    EXPECT_TRUE(PixelIs(shot, {0, 0}, buttonColour)) << "the face has the palette's Button colour";
    EXPECT_TRUE(PixelIs(shot, {kClientSize.width() - 1, kClientSize.height() - 1}, face)) << "bottom-right corner";

    EXPECT_TRUE(ButtonsWhereTheLayoutPutsThem(shot, face));

    const std::vector<QSize> iconSizes = {{256, 256}, {48, 48}, {32, 32}, {24, 24}, {16, 16}};
    // The icon is set once the first frame is out, a moment after the window shows.
    std::vector<QSize> offered = WindowIconSizes(program.Window());
    for (int wait = 0; wait < 50 && offered.empty(); ++wait) {
        std::this_thread::sleep_for(100ms);
        offered = WindowIconSizes(program.Window());
    }
    EXPECT_EQ(offered, iconSizes) << "the window offers every size of its icon";

    // The desktop entry names the window class it starts, so launchers and docks match them.
    const std::string entry = ReadFile(CLIPVIEW_DESKTOP_ENTRY);
    EXPECT_NE(entry.find("\nStartupWMClass=" + WindowClass(program.Window()) + "\n"), std::string::npos)
        << "window class " << WindowClass(program.Window());
    EXPECT_TRUE(std::filesystem::path(CLIPVIEW_DESKTOP_ENTRY).stem() == WindowClass(program.Window()))
        << "the entry is named by the window class";

    EXPECT_TRUE(program.Process().Running());
    EXPECT_TRUE(ClosesWithZero(program));
}

// Qt is given only the program's name: options on the command line meant for Qt, such as another
// platform or a mirrored layout, leave the window as its layout has it.
TEST(MainWindow, TakesNoQtOptionsFromItsCommandLine)
{
    ScratchDir scratch;
    ProgramSession program(CLIPVIEW_EXECUTABLE, kCaption, scratch, {}, {"-platform", "offscreen", "-reverse"});
    ASSERT_NE(program.Window(), 0u) << "no window captioned Clipboard; stderr: " << program.Process().Errors();
    const QImage shot = program.Shot();
    EXPECT_TRUE(ButtonsWhereTheLayoutPutsThem(shot, FaceColour(shot)));
    EXPECT_TRUE(ClosesWithZero(program));
}

} // namespace
} // namespace clipview::systemtest

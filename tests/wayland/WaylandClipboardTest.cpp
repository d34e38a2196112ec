// SPDX-License-Identifier: MIT
// The program on real Wayland compositors: a PNG that wl-copy owns is shown by "Show pictures"
// where the placement rule puts it, read through the program's own data device where the
// compositor serves it and through Qt's where it does not, and an empty clipboard brings up the
// message box.
#include "ClipviewWindow.h"
#include "PictureFiles.h"
#include "PixelChecks.h"
#include "ProgramOnCompositor.h"
#include "ScreenSearch.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <regex>
#include <thread>

// Failure messages show rectangles as a user would measure them on the screen.
void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace clipview::waylandtest {
namespace {

using systemtest::AreaIs;
using systemtest::kQuadrantColours;
using systemtest::kShowButton;
using systemtest::PixelIs;

// Which data device's offers the program read the picture through, from its protocol log: Qt
// makes its device first, ours comes second.
struct Reads {
    int ours = 0;
    int qts = 0;
};

Reads PictureReads(const std::string& log)
{
    const std::regex event(R"(get_data_device\(new id wl_data_device@(\d+))"
                           R"(|wl_data_device@(\d+)\.data_offer\(new id wl_data_offer@(\d+)\))"
                           R"(|-> wl_data_offer@(\d+)\.receive\("image/png")");
    std::vector<std::string> devices;
    std::map<std::string, std::string> deviceOfOffer;
    Reads reads;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), event); it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        if (match[1].matched)
            devices.push_back(match[1]);
        else if (match[2].matched)
            deviceOfOffer[match[3]] = match[2];
        else if (devices.size() == 2)
            ++(deviceOfOffer[match[4]] == devices[1] ? reads.ours : reads.qts);
    }
    return reads;
}

class WaylandClipboardOn : public testing::TestWithParam<Compositor> {};

TEST_P(WaylandClipboardOn, ShowsPngFromWlCopyScaledToFitAtTopLeft)
{
    ScratchDir scratch;
    CompositorSession compositor(scratch, GetParam());
    ASSERT_TRUE(compositor.Ready()) << compositor.Log();
    EnvironmentChanges environment = compositor.ClientEnvironment();
    environment["WAYLAND_DEBUG"] = "1";
    ChildProcess program({CLIPVIEW_EXECUTABLE}, scratch / "clipview", environment);
    const Started start = WaitForMainWindow(compositor);
    ASSERT_TRUE(start.client.isValid()) << "no main window with its two buttons; stderr: " << program.Errors();
    const QColor face(start.shot.pixel(start.client.topLeft()));
    ASSERT_TRUE(BoundingBox(start.shot, start.client, IsPictureColour).isEmpty()) << "a picture before any click";

    // Enlarged by a factor that is no whole number, so the rule's rounding shows at the edge.
    const QSize pictureSize(300, 170);
    const std::filesystem::path picture = scratch / "quadrants.png";
    systemtest::MakeQuadrantPicture(picture, pictureSize);
    ASSERT_TRUE(FocusProgram(compositor, start.client, program)) << "the click never reached the program";
    ChildProcess owner(WlCopyCommand(picture), scratch / "wl-copy", OwnerEnvironment(compositor));
    ASSERT_TRUE(WaitForSelectionTaken(owner)) << "the compositor never took wl-copy's selection";
    ASSERT_TRUE(FocusProgram(compositor, start.client, program)) << "the click never reached the program";
    compositor.Click(start.client.topLeft() + kShowButton.center());
    compositor.ParkPointer();

    const QRect expected = ExpectedPlace(start.client, pictureSize);
    const QImage shot = compositor.WaitForShot(
        [&](const QImage& s) { return BoundingBox(s, start.client, IsPictureColour) == expected; });
    const QRect shown = BoundingBox(shot, start.client, IsPictureColour);
    EXPECT_EQ(shown, expected) << "client area at " << start.client.x() << "," << start.client.y();

    // Each corner of the picture on the screen holds its own quadrant's colour.
    EXPECT_TRUE(PixelIs(shot, expected.topLeft(), kQuadrantColours[0], 8)) << "top-left";
    EXPECT_TRUE(PixelIs(shot, expected.topRight(), kQuadrantColours[1], 8)) << "top-right";
    EXPECT_TRUE(PixelIs(shot, expected.bottomLeft(), kQuadrantColours[2], 8)) << "bottom-left";
    EXPECT_TRUE(PixelIs(shot, expected.bottomRight(), kQuadrantColours[3], 8)) << "bottom-right";
    // The face colour fills the rest of the client area, right up to the picture's edges.
    const QRect below(start.client.left(), expected.bottom() + 1, start.client.width(),
                      start.client.bottom() - expected.bottom());
    const QRect right(expected.right() + 1, start.client.top(), start.client.right() - expected.right(),
                      start.client.height());
    if (!below.isEmpty()) {
        EXPECT_TRUE(AreaIs(shot, below, face)) << "below the picture";
    }
    if (!right.isEmpty()) {
        EXPECT_TRUE(AreaIs(shot, right, face)) << "right of the picture";
    }
    EXPECT_TRUE(program.Running());

    // Sway, mutter and KWin serve every offer: the picture came through our own pipe alone. Weston
    // serves only the offer it made last, Qt's, and closes ours empty: Qt's reading took over.
    // The toplevel carries the id its desktop entry is named by.
    EXPECT_NE(program.Errors().find(R"(set_app_id(")" CLIPVIEW_APP_ID R"("))"), std::string::npos);
    const Reads reads = PictureReads(program.Errors());
    EXPECT_GE(reads.ours, 1);
    if (GetParam() == Compositor::Weston) {
        EXPECT_GE(reads.qts, 1);
    } else {
        EXPECT_EQ(reads.qts, 0);
    }
}

class EmptyWaylandClipboardOn : public testing::TestWithParam<Compositor> {};

TEST_P(EmptyWaylandClipboardOn, GivesMessageBox)
{
    ScratchDir scratch;
    CompositorSession compositor(scratch, GetParam());
    ASSERT_TRUE(compositor.Ready()) << compositor.Log();
    EnvironmentChanges environment = compositor.ClientEnvironment();
    environment["WAYLAND_DEBUG"] = "1";
    // Nothing has been copied on this compositor: wl-paste agrees where it can tell. KWin tells a
    // client of no empty selection, so there wl-paste would wait for one until it is killed. It
    // takes the keyboard focus for a moment, so it asks before the program starts.
    if (GetParam() != Compositor::KWin) {
        const CommandResult listed = compositor.RunClient({"/usr/bin/wl-paste", "--list-types"});
        ASSERT_TRUE(listed.status.exited && listed.status.code != 0) << Describe(listed.status) << ": " << listed.output;
    }
    ChildProcess program({CLIPVIEW_EXECUTABLE}, scratch / "clipview", environment);
    const Started start = WaitForMainWindow(compositor);
    // The protocol log is long: the end of it holds what went wrong.
    const std::string log = program.Errors();
    ASSERT_TRUE(start.client.isValid()) << "no main window with its two buttons; stderr ends: "
                                        << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);

    // The window has had the focus since the compositor mapped it; a focus click here would race with
    // Qt's handling of the activation, which decides the box's parent.
    compositor.Click(start.client.topLeft() + kShowButton.center());
    compositor.ParkPointer();

    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!LogShowsBox(program.Errors()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(LogShowsBox(program.Errors())) << "no toplevel titled clipview with the main window as its parent";

    // The box is on the screen: a changed region of its size, apart from the main window's
    // title bar (greyed when it loses the focus) and the clicked button (hover and focus looks).
    // The box may cover part of the other button, so that one counts.
    const std::vector<QRect> ignored{QRect(start.client.left() - 10, start.client.top() - 40, start.client.width() + 20, 40),
                                     kShowButton.translated(start.client.topLeft())};
    const QImage withBox = compositor.WaitForShot([&](const QImage& s) {
        const QRect changed = ChangedBox(start.shot, s, ignored);
        return changed.width() >= 150 && changed.height() >= 60;
    });
    const QRect box = ChangedBox(start.shot, withBox, ignored);
    EXPECT_GE(box.width(), 150) << "no message box on the screen";
    EXPECT_GE(box.height(), 60) << "no message box on the screen";

    // OK is the default button: Return closes the box and the screen is as it was.
    systemtest::PressReturn();
    const QImage after = compositor.WaitForShot([&](const QImage& s) { return ChangedBox(start.shot, s, ignored).isEmpty(); });
    const QRect left = ChangedBox(start.shot, after, ignored);
    EXPECT_TRUE(left.isEmpty()) << "still changed after Return: " << testing::PrintToString(left);
    EXPECT_TRUE(program.Running());
}

INSTANTIATE_TEST_SUITE_P(Compositors, WaylandClipboardOn,
                         testing::Values(Compositor::Weston, Compositor::Sway, Compositor::Mutter, Compositor::KWin),
                         [](const testing::TestParamInfo<Compositor>& info) { return Name(info.param); });
INSTANTIATE_TEST_SUITE_P(Compositors, EmptyWaylandClipboardOn,
                         testing::Values(Compositor::Weston, Compositor::Sway, Compositor::Mutter, Compositor::KWin),
                         [](const testing::TestParamInfo<Compositor>& info) { return Name(info.param); });

} // namespace
} // namespace clipview::waylandtest

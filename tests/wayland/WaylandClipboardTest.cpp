// The program on a real Wayland compositor: a PNG that wl-copy owns is shown by "Show pictures"
// where the placement rule puts it, and an empty clipboard brings up the message box.
#include "ClipviewWindow.h"
#include "PictureFiles.h"
#include "PixelChecks.h"
#include "Placement.h"
#include "ScreenSearch.h"
#include "WestonSession.h"

#include <gtest/gtest.h>

#include <algorithm>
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
using systemtest::kClientSize;
using systemtest::kQuadrantColours;
using systemtest::kShowButton;
using systemtest::PixelIs;

bool IsPictureColour(QRgb pixel)
{
    return std::any_of(kQuadrantColours.begin(), kQuadrantColours.end(),
                       [pixel](QColor colour) { return systemtest::Near(pixel, colour, 40); });
}

// A Wayland client receives the selection only while it has the keyboard focus, and wl-copy and
// wl-paste take the focus for a moment themselves: a click on an empty part gives it back.
void FocusProgram(const WestonSession& weston, QRect client)
{
    weston.Click(client.bottomLeft() + QPoint(20, -20));
}

bool WaitForOffer(const WestonSession& weston, const std::string& type)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (weston.RunClient({"/usr/bin/wl-paste", "--list-types"}).output.find(type) != std::string::npos)
            return true;
        std::this_thread::sleep_for(200ms);
    }
    return false;
}

// The program's own protocol log names the box's toplevel by its title and its parent.
bool LogShowsBox(const std::string& log)
{
    std::smatch titled;
    if (!std::regex_search(log, titled, std::regex(R"(xdg_toplevel@(\d+)\.set_title\("clipview"\))")))
        return false;
    return std::regex_search(log, std::regex("xdg_toplevel@" + titled[1].str() + R"(\.set_parent\(xdg_toplevel@\d+\))"));
}

struct Started {
    QRect client;
    QImage shot;
};

// Waits until the main window with both buttons is on the screen and the screen has settled:
// weston activates a new window after mapping it, and Qt repaints its title bar for that.
Started WaitForMainWindow(const WestonSession& weston)
{
    weston.ParkPointer();
    QImage previous;
    const QImage shot = weston.WaitForShot([&previous](const QImage& s) {
        const bool settled = s == previous && FindClientOrigin(s).has_value();
        previous = s;
        return settled;
    });
    const std::optional<QPoint> origin = FindClientOrigin(shot);
    return {origin ? QRect(*origin, kClientSize) : QRect(), shot};
}

TEST(WaylandClipboard, ShowsPngFromWlCopyScaledToFitAtTopLeft)
{
    ScratchDir scratch;
    WestonSession weston(scratch);
    ASSERT_TRUE(weston.Ready()) << weston.Log();
    ChildProcess program({CLIPVIEW_EXECUTABLE}, scratch / "clipview", weston.ClientEnvironment());
    const Started start = WaitForMainWindow(weston);
    ASSERT_TRUE(start.client.isValid()) << "no main window with its two buttons; stderr: " << program.Errors();
    const QColor face(start.shot.pixel(start.client.topLeft()));
    ASSERT_TRUE(BoundingBox(start.shot, start.client, IsPictureColour).isEmpty()) << "a picture before any click";

    // Enlarged by a factor that is no whole number, so the rule's rounding shows at the edge.
    const QSize pictureSize(300, 170);
    const std::filesystem::path picture = scratch / "quadrants.png";
    systemtest::MakeQuadrantPicture(picture, pictureSize);
    FocusProgram(weston, start.client);
    ChildProcess owner({"/bin/sh", "-c", "exec /usr/bin/wl-copy --foreground --type image/png < \"$0\"", picture.string()},
                       scratch / "wl-copy", weston.ClientEnvironment());
    ASSERT_TRUE(WaitForOffer(weston, "image/png")) << "wl-copy never offered the picture: " << owner.Errors();
    FocusProgram(weston, start.client);
    weston.Click(start.client.topLeft() + kShowButton.center());
    weston.ParkPointer();

    const PlacementRect place = PlacePicture(pictureSize.width(), pictureSize.height(), kClientSize.width(),
                                             kClientSize.height());
    const QRect expected(start.client.topLeft() + QPoint(place.left, place.top), QSize(place.width, place.height));
    const QImage shot = weston.WaitForShot(
        [&](const QImage& s) { return BoundingBox(s, start.client, IsPictureColour) == expected; });
    const QRect shown = BoundingBox(shot, start.client, IsPictureColour);
    EXPECT_EQ(shown, expected) << "client area at " << start.client.x() << "," << start.client.y()
                               << "; stderr: " << program.Errors();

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
    EXPECT_TRUE(program.Running()) << program.Errors();
}

TEST(WaylandClipboard, EmptyClipboardGivesMessageBox)
{
    ScratchDir scratch;
    WestonSession weston(scratch);
    ASSERT_TRUE(weston.Ready()) << weston.Log();
    EnvironmentChanges environment = weston.ClientEnvironment();
    environment["WAYLAND_DEBUG"] = "1";
    // Nothing has been copied on this compositor: wl-paste agrees. It takes the keyboard focus for
    // a moment, so it asks before the program starts.
    ASSERT_NE(weston.RunClient({"/usr/bin/wl-paste", "--list-types"}).status.code, 0);
    ChildProcess program({CLIPVIEW_EXECUTABLE}, scratch / "clipview", environment);
    const Started start = WaitForMainWindow(weston);
    // The protocol log is long: the end of it holds what went wrong.
    const std::string log = program.Errors();
    ASSERT_TRUE(start.client.isValid()) << "no main window with its two buttons; stderr ends: "
                                        << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);

    // The window has had the focus since weston mapped it; a focus click here would race with
    // Qt's handling of the activation, which decides the box's parent.
    weston.Click(start.client.topLeft() + kShowButton.center());
    weston.ParkPointer();

    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!LogShowsBox(program.Errors()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(LogShowsBox(program.Errors())) << "no toplevel titled clipview with the main window as its parent";

    // The box is on the screen: a changed region of its size, apart from the main window's
    // title bar (greyed when it loses the focus) and the buttons (hover and focus looks).
    const std::vector<QRect> ignored{QRect(start.client.left() - 10, start.client.top() - 40, start.client.width() + 20, 40),
                                     kShowButton.translated(start.client.topLeft()),
                                     systemtest::kClearButton.translated(start.client.topLeft())};
    const QImage withBox = weston.WaitForShot([&](const QImage& s) {
        const QRect changed = ChangedBox(start.shot, s, ignored);
        return changed.width() >= 150 && changed.height() >= 60;
    });
    const QRect box = ChangedBox(start.shot, withBox, ignored);
    EXPECT_GE(box.width(), 150) << "no message box on the screen";
    EXPECT_GE(box.height(), 60) << "no message box on the screen";

    // OK is the default button: Return closes the box and the screen is as it was.
    systemtest::PressReturn();
    const QImage after = weston.WaitForShot([&](const QImage& s) { return ChangedBox(start.shot, s, ignored).isEmpty(); });
    const QRect left = ChangedBox(start.shot, after, ignored);
    EXPECT_TRUE(left.isEmpty()) << "still changed after Return: " << testing::PrintToString(left);
    EXPECT_TRUE(program.Running());
}

} // namespace
} // namespace clipview::waylandtest

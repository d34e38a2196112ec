// SPDX-License-Identifier: MIT
// Steps the Wayland tests share: finding the program's window, handing it the focus, waiting for
// an offer, and reading the protocol log.
#include "ProgramOnCompositor.h"

#include "ClipviewWindow.h"
#include "PictureFiles.h"
#include "PixelChecks.h"
#include "Placement.h"
#include "ScreenSearch.h"

#include <algorithm>
#include <regex>
#include <thread>

namespace clipview::waylandtest {

using systemtest::kClientSize;
using systemtest::kQuadrantColours;

bool IsPictureColour(QRgb pixel)
{
    return std::any_of(kQuadrantColours.begin(), kQuadrantColours.end(),
                       [pixel](QColor colour) { return systemtest::Near(pixel, colour, 40); });
}

// The compositor activates a new window after mapping it, and Qt repaints its title bar for that:
// the screen has settled when two shots in a row agree.
Started WaitForMainWindow(const CompositorSession& compositor)
{
    compositor.ParkPointer();
    QImage previous;
    const QImage shot = compositor.WaitForShot([&previous](const QImage& s) {
        const bool settled = s == previous && FindClientOrigin(s).has_value();
        previous = s;
        return settled;
    });
    const std::optional<QPoint> origin = FindClientOrigin(shot);
    return {origin ? QRect(*origin, kClientSize) : QRect(), shot};
}

void FocusProgram(const CompositorSession& compositor, QRect client)
{
    compositor.Click(client.bottomLeft() + QPoint(20, -20));
}

bool WaitForOffer(const CompositorSession& compositor, const std::string& type)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (compositor.RunClient({"/usr/bin/wl-paste", "--list-types"}).output.find(type) != std::string::npos)
            return true;
        std::this_thread::sleep_for(200ms);
    }
    return false;
}

std::vector<std::string> WlCopyCommand(const std::filesystem::path& picture)
{
    return {"/bin/sh", "-c", "exec wl-copy --foreground --type image/png < \"$0\"", picture.string()};
}

bool LogShowsBox(const std::string& log)
{
    std::smatch titled;
    if (!std::regex_search(log, titled, std::regex(R"(xdg_toplevel@(\d+)\.set_title\("clipview"\))")))
        return false;
    return std::regex_search(log, std::regex("xdg_toplevel@" + titled[1].str() + R"(\.set_parent\(xdg_toplevel@\d+\))"));
}

QRect ExpectedPlace(QRect client, QSize picture)
{
    const PlacementRect place = PlacePicture(picture.width(), picture.height(), kClientSize.width(), kClientSize.height());
    return {client.topLeft() + QPoint(place.left, place.top), QSize(place.width, place.height)};
}

} // namespace clipview::waylandtest

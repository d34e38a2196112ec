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
#include <functional>
#include <iterator>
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

namespace {

// Waits until the condition holds for the text a function returns, polling it.
bool WaitForText(const std::function<std::string()>& text, const std::function<bool(const std::string&)>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!condition(text())) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

std::ptrdiff_t CountMatches(const std::string& text, const std::regex& pattern)
{
    return std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator());
}

} // namespace

bool FocusProgram(const CompositorSession& compositor, QRect client, const ChildProcess& program)
{
    // A click is a press and a release.
    const std::regex button(R"(wl_pointer@\d+\.button\()");
    const std::ptrdiff_t before = CountMatches(program.Errors(), button);
    compositor.Click(client.bottomLeft() + QPoint(20, -20));
    return WaitForText([&] { return program.Errors(); },
                       [&](const std::string& log) { return CountMatches(log, button) >= before + 2; });
}

EnvironmentChanges OwnerEnvironment(const CompositorSession& compositor)
{
    EnvironmentChanges environment = compositor.ClientEnvironment();
    environment["WAYLAND_DEBUG"] = "1";
    return environment;
}

bool WaitForSelectionTaken(const ChildProcess& owner)
{
    // wl-copy follows its request with a round trip; the answer comes once the compositor has
    // handled the request, and a refused one is cancelled before it.
    const std::regex taken(R"(-> \S+@\d+\.set_selection\([^]*?(\.cancelled\(|wl_callback@\d+\.done\())");
    std::smatch match;
    const bool answered = WaitForText([&] { return owner.Errors(); }, [&](const std::string& log) {
        return std::regex_search(log, match, taken);
    });
    return answered && match[1] != ".cancelled(";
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

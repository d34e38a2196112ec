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

std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace

bool FocusProgram(const CompositorSession& compositor, QRect client, const ChildProcess& program)
{
    // A click is a press and a release; pointer buttons are the only buttons the program hears of.
    const std::string button = ".button(";
    const std::size_t before = CountOf(program.Errors(), button);
    compositor.Click(client.bottomLeft() + QPoint(20, -20));
    return WaitForText([&] { return program.Errors(); },
                       [&](const std::string& log) { return CountOf(log, button) >= before + 2; });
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
    const std::regex answer(R"(wl_callback@\d+\.done\()");
    bool refused = false;
    const bool answered = WaitForText([&] { return owner.Errors(); }, [&](const std::string& log) {
        const std::size_t request = log.find(".set_selection(");
        if (request == std::string::npos)
            return false;
        const std::string after = log.substr(request);
        std::smatch done;
        const bool hasAnswer = std::regex_search(after, done, answer);
        const std::size_t cancelled = after.find(".cancelled(");
        refused = cancelled != std::string::npos && (!hasAnswer || cancelled < std::size_t(done.position(0)));
        return hasAnswer || refused;
    });
    return answered && !refused;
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

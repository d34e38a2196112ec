// SPDX-License-Identifier: MIT
// Steps the Wayland tests share: finding the program's window, handing it the focus, copying with
// wl-copy, pressing the button and reading what the screen and the protocol log show.
#include "ProgramOnCompositor.h"

#include "ClipviewWindow.h"
#include "PictureFiles.h"
#include "PixelChecks.h"
#include "Placement.h"
#include "ScreenSearch.h"

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

namespace clipview::waylandtest {

using systemtest::kClientSize;
using systemtest::kQuadrantColours;
using systemtest::kShowButton;

namespace {

std::string Describe(QRect rect)
{
    std::ostringstream text;
    text << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
    return text.str();
}

// Waits until the condition holds for the text a function returns, polling it.
bool WaitForText(const std::function<std::string()>& text, const std::function<bool(const std::string&)>& condition,
                 std::chrono::seconds limit = 30s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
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

EnvironmentChanges ProgramEnvironment(const CompositorSession& compositor, Platform platform)
{
    if (platform == Platform::Xwayland)
        return compositor.X11ClientEnvironment();
    EnvironmentChanges environment = compositor.ClientEnvironment();
    environment["WAYLAND_DEBUG"] = "1";
    return environment;
}

} // namespace

bool IsPictureColour(QRgb pixel)
{
    return std::any_of(kQuadrantColours.begin(), kQuadrantColours.end(),
                       [pixel](QColor colour) { return systemtest::Near(pixel, colour, 40); });
}

// The compositor activates a new window after mapping it, and the title bar is repainted for
// that: the screen has settled when two shots in a row agree.
ProgramOnCompositor::ProgramOnCompositor(const ScratchDir& scratch, const CompositorSession& compositor,
                                         Platform platform)
    : scratch_(scratch),
      compositor_(compositor),
      platform_(platform),
      process_({CLIPVIEW_EXECUTABLE}, scratch / "clipview", ProgramEnvironment(compositor, platform))
{
    compositor.ParkPointer();
    QImage previous;
    startShot_ = compositor.WaitForShot([&previous](const QImage& s) {
        const bool settled = s == previous && FindClientOrigin(s).has_value();
        previous = s;
        return settled;
    });
    if (const std::optional<QPoint> origin = FindClientOrigin(startShot_))
        client_ = QRect(*origin, kClientSize);
}

testing::AssertionResult ProgramOnCompositor::Focus()
{
    const QPoint empty = client_.bottomLeft() + QPoint(20, -20);
    if (platform_ == Platform::Xwayland) {
        compositor_.Click(empty);
        const bool active = WaitForText(
            [&] { return compositor_.RunX11Client({"/usr/bin/xdotool", "getactivewindow", "getwindowname"}).output; },
            [](const std::string& name) { return name == systemtest::kCaption + "\n"; });
        return active ? testing::AssertionSuccess()
                      : testing::AssertionFailure() << "the compositor never made the program's X window active";
    }
    // A click is a press and a release; pointer buttons are the only buttons the program hears of.
    const std::string button = ".button(";
    const std::size_t before = CountOf(Log(), button);
    compositor_.Click(empty);
    const bool clicked = WaitForText([&] { return Log(); },
                                     [&](const std::string& log) { return CountOf(log, button) >= before + 2; });
    return clicked ? testing::AssertionSuccess() : testing::AssertionFailure() << "the click never reached the program";
}

testing::AssertionResult ProgramOnCompositor::Copy(const std::filesystem::path& file, const std::string& type,
                                                   std::unique_ptr<ChildProcess>& owner,
                                                   const EnvironmentChanges& ownerChanges)
{
    static int counter = 0;
    if (testing::AssertionResult focused = Focus(); !focused)
        return focused << " (before wl-copy started)";
    EnvironmentChanges environment = OwnerEnvironment(compositor_);
    for (const auto& [name, value] : ownerChanges)
        environment[name] = value;
    owner = std::make_unique<ChildProcess>(WlCopyCommand(file, type), scratch_ / ("wl-copy" + std::to_string(++counter)),
                                           environment);
    if (!WaitForSelectionTaken(*owner))
        return testing::AssertionFailure() << "the compositor never took wl-copy's selection";
    return Focus();
}

void ProgramOnCompositor::PressShow() const
{
    compositor_.Click(client_.topLeft() + kShowButton.center());
    compositor_.ParkPointer();
}

testing::AssertionResult ProgramOnCompositor::ShowsPicture(QSize picture, QImage& shot) const
{
    const QRect expected = ExpectedPlace(client_, picture);
    shot = compositor_.WaitForShot([&](const QImage& s) { return BoundingBox(s, client_, IsPictureColour) == expected; });
    const QRect shown = BoundingBox(shot, client_, IsPictureColour);
    if (shown != expected)
        return testing::AssertionFailure() << "the picture's colours fill " << Describe(shown) << ", not "
                                           << Describe(expected) << " (client area at " << Describe(client_) << ")";
    // Each corner of the picture on the screen holds its own quadrant's colour.
    const QPoint corners[] = {expected.topLeft(), expected.topRight(), expected.bottomLeft(), expected.bottomRight()};
    for (std::size_t i = 0; i < std::size(corners); ++i)
        if (testing::AssertionResult corner = systemtest::PixelIs(shot, corners[i], kQuadrantColours[i], 8); !corner)
            return corner << " (corner " << i + 1 << " of the picture)";
    return testing::AssertionSuccess();
}

testing::AssertionResult ProgramOnCompositor::MessageComesAndGoes(const QImage& before, QRect* shown,
                                                                  std::chrono::seconds bound) const
{
    if (!WaitForText([&] { return Log(); }, LogShowsBox, bound))
        return testing::AssertionFailure() << "no toplevel titled clipview with the main window as its parent";
    // The box is on the screen: a changed region of its size, apart from the main window's title
    // bar (greyed when it loses the focus) and the corner where the pointer is parked, whose
    // cursor a compositor may redraw as the box comes and goes. The clicked button changes looks
    // (hover, focus), so a change inside it alone is no box; a compositor may put the box over
    // it, so a change reaching beyond it counts whole.
    const QRect showButton = kShowButton.translated(client_.topLeft());
    std::vector<QRect> ignored{QRect(client_.left() - 10, client_.top() - 40, client_.width() + 20, 40),
                               QRect(before.width() - 32, before.height() - 32, 32, 32)};
    const auto boxOn = [&](const QImage& s) {
        const QRect changed = ChangedBox(before, s, ignored);
        return showButton.contains(changed) ? QRect() : changed;
    };
    // Mutter may show a new window for a frame or two where it was made, before it moves it to
    // its place: the box is where it stays once two shots in a row agree.
    QImage previous;
    const QImage withBox = compositor_.WaitForShot([&](const QImage& s) {
        const QRect box = boxOn(s);
        const bool settled = !previous.isNull() && ChangedBox(previous, s, {}).isEmpty();
        previous = s;
        return settled && box.width() >= 150 && box.height() >= 60;
    });
    const QRect box = boxOn(withBox);
    if (box.width() < 150 || box.height() < 60)
        return testing::AssertionFailure() << "no message box on the screen, only " << Describe(box) << " changed";
    if (shown != nullptr)
        *shown = box;
    // The clicked button may keep a changed look once the box is gone.
    ignored.push_back(showButton);
    // OK is the default button: Return closes the box and the screen is as it was.
    systemtest::PressReturn();
    const QImage after = compositor_.WaitForShot([&](const QImage& s) { return ChangedBox(before, s, ignored).isEmpty(); });
    const QRect left = ChangedBox(before, after, ignored);
    if (!left.isEmpty())
        return testing::AssertionFailure() << "still changed after Return: " << Describe(left);
    return testing::AssertionSuccess();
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

std::vector<std::string> WlCopyCommand(const std::filesystem::path& file, const std::string& type)
{
    return {"/bin/sh", "-c", "exec wl-copy --foreground --type \"$1\" < \"$0\"", file.string(), type};
}

bool LogShowsBox(const std::string& log)
{
    std::smatch titled;
    if (!std::regex_search(log, titled, std::regex(R"(xdg_toplevel@(\d+)\.set_title\("clipview"\))")))
        return false;
    return std::regex_search(log, std::regex("xdg_toplevel@" + titled[1].str() + R"(\.set_parent\(xdg_toplevel@\d+\))"));
}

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

QRect ExpectedPlace(QRect client, QSize picture)
{
    const PlacementRect place = PlacePicture(picture.width(), picture.height(), kClientSize.width(), kClientSize.height());
    return {client.topLeft() + QPoint(place.left, place.top), QSize(place.width, place.height)};
}

} // namespace clipview::waylandtest

// SPDX-License-Identifier: MIT
// Starting weston, sway, mutter or KWin nested in the test's X server and driving it with the X tools.
#include "CompositorSession.h"

#include <QString>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace clipview::waylandtest {
namespace {

constexpr uid_t kNobody = 65534;

bool RunningAsRoot()
{
    return geteuid() == 0;
}

// A plain background, no panel and no animations: nothing on the screen changes unless a client
// draws it, and a shot taken during the start-up fade-in would hold dimmed colours.
std::filesystem::path WriteWestonSettings(const ScratchDir& scratch)
{
    const std::filesystem::path file = scratch / "weston.ini";
    std::ofstream(file) << "[core]\nidle-time=0\n[shell]\npanel-position=none\nbackground-color=0xff204060\n"
                            "startup-animation=none\nanimation=none\nclose-animation=none\nfocus-animation=none\n";
    return file;
}

// Sway tiles windows by default; the program's window floats at its own size instead, as on a
// stacking desktop, and no border is drawn around it.
std::filesystem::path WriteSwaySettings(const RuntimeDir& runtime, QSize outputSize)
{
    const std::filesystem::path file = runtime.Path() / "config";
    std::ofstream(file) << "output * bg #204060 solid_color\noutput * mode " << outputSize.width() << "x"
                        << outputSize.height() << "\ndefault_border none\ndefault_floating_border none\n"
                        << "for_window [app_id=\"" CLIPVIEW_APP_ID "\"] floating enable\n";
    if (RunningAsRoot() && chown(file.c_str(), kNobody, kNobody) != 0)
        throw std::runtime_error("cannot hand sway its settings");
    return file;
}

// KWin's binary carries a file capability that a container refuses to exec; a plain copy runs.
// Its Qt platform plugin loads only into a program named kwin_wayland, so the copy keeps the name.
std::filesystem::path CopyOfKWin(const ScratchDir& scratch)
{
    const std::filesystem::path folder = scratch / "kwin";
    std::filesystem::create_directory(folder);
    const std::filesystem::path copy = folder / "kwin_wayland";
    std::filesystem::copy_file("/usr/bin/kwin_wayland", copy);
    return copy;
}

// KWin names its Xwayland's display only to the programs it starts, so it starts one that writes it down.
std::filesystem::path KWinDisplayFile(const ScratchDir& scratch)
{
    return scratch / "kwin-xwayland-display";
}

std::vector<std::string> Command(Compositor compositor, Xwayland xwayland, const ScratchDir& scratch,
                                 const RuntimeDir& runtime, QSize outputSize)
{
    const bool withX11 = xwayland == Xwayland::On;
    if (withX11 && compositor != Compositor::Mutter && compositor != Compositor::KWin)
        throw std::invalid_argument("only mutter and KWin run an Xwayland here");
    // Mutter wants a session bus, as under GNOME; it draws no panel or shell of its own.
    if (compositor == Compositor::Mutter) {
        std::vector<std::string> command{"/usr/bin/dbus-run-session", "--", "/usr/bin/mutter", "--nested", "--wayland",
                                         "--wayland-display=wayland-clipview"};
        if (!withX11)
            command.push_back("--no-x11");
        return command;
    }
    if (compositor == Compositor::KWin) {
        std::vector<std::string> command{"/usr/bin/dbus-run-session", "--", CopyOfKWin(scratch).string(), "--socket",
                                         "wayland-clipview", "--width", std::to_string(outputSize.width()), "--height",
                                         std::to_string(outputSize.height())};
        // KWin starts the programs it is given once its Xwayland answers, and splits each
        // argument into a command line as a shell would.
        if (withX11)
            command.insert(command.end(), {"--xwayland", "/bin/sh -c 'echo \"$DISPLAY\" > " +
                                                             KWinDisplayFile(scratch).string() + "'"});
        return command;
    }
    if (compositor == Compositor::Weston)
        return {"/usr/bin/weston",
                "--backend=x11-backend.so",
                "--socket=wayland-clipview",
                "--width=" + std::to_string(outputSize.width()),
                "--height=" + std::to_string(outputSize.height()),
                "--config=" + WriteWestonSettings(scratch).string()};
    std::vector<std::string> command;
    if (RunningAsRoot())
        command = {"/usr/bin/setpriv", "--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
                   "--clear-groups", "--"};
    command.insert(command.end(), {"/usr/bin/sway", "--config", WriteSwaySettings(runtime, outputSize).string()});
    return command;
}

EnvironmentChanges CompositorEnvironment(Compositor compositor, const RuntimeDir& runtime, QSize outputSize)
{
    EnvironmentChanges environment = {{"XDG_RUNTIME_DIR", runtime.Path().string()}, {"WAYLAND_DISPLAY", std::nullopt}};
    if (compositor == Compositor::Sway)
        environment.insert({{"WLR_BACKENDS", "x11"}, {"WLR_RENDERER", "pixman"}, {"WLR_X11_OUTPUTS", "1"},
                            {"HOME", runtime.Path().string()}});
    if (compositor == Compositor::KWin)
        environment.insert({{"HOME", runtime.Path().string()}, {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}});
    if (compositor == Compositor::Mutter)
        environment.insert({{"MUTTER_DEBUG_DUMMY_MODE_SPECS",
                             std::to_string(outputSize.width()) + "x" + std::to_string(outputSize.height())},
                            {"HOME", runtime.Path().string()},
                            {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}});
    return environment;
}

// Weston is told its socket's name; sway takes the first free wayland-N.
std::optional<std::filesystem::path> FindSocket(const RuntimeDir& runtime)
{
    for (const auto& entry : std::filesystem::directory_iterator(runtime.Path()))
        if (entry.is_socket() && entry.path().filename().string().starts_with("wayland-"))
            return entry.path();
    return std::nullopt;
}

std::optional<std::filesystem::path> WaitForSocket(const RuntimeDir& runtime, ChildProcess& compositor)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    for (;;) {
        if (std::optional<std::filesystem::path> socket = FindSocket(runtime))
            return socket;
        if (!compositor.Running() || std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(50ms);
    }
}

// Each compositor shows its output as one child of the root of the output's size; their names
// differ (weston sets only _NET_WM_NAME, sway none), so the size finds it.
systemtest::WindowId FindWindow(QSize outputSize)
{
    const std::regex child(R"((0x[0-9a-f]+) (?:\(has no name\)|"[^"]*"): \([^)]*\)\s+(\d+)x(\d+)\+)");
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string tree = systemtest::RunCommand({"/usr/bin/xwininfo", "-root", "-children"}).output;
        for (auto it = std::sregex_iterator(tree.begin(), tree.end(), child); it != std::sregex_iterator(); ++it)
            if (std::stoi((*it)[2]) == outputSize.width() && std::stoi((*it)[3]) == outputSize.height())
                return std::stoul((*it)[1], nullptr, 16);
        std::this_thread::sleep_for(100ms);
    }
    return 0;
}

// The compositors' X11 back ends follow the pointer only from an EnterNotify on their window, and
// the X server may have started the pointer inside it, where no enter ever comes: every click
// would be lost. So the pointer leaves the window and enters it again, and the window takes the
// keyboard, before the first input; the X server hands the compositor these events in order.
bool EnterWindow(systemtest::WindowId window)
{
    const QRect area = systemtest::WindowGeometry(window);
    const QSize screen = systemtest::ScreenSize();
    const QPoint outside(screen.width() - 1, screen.height() - 1);
    if (area.isEmpty() || area.contains(outside))
        return false;
    systemtest::MovePointer(outside);
    systemtest::MovePointer(area.center());
    return systemtest::RunCommand({"/usr/bin/timeout", "10", "/usr/bin/xdotool", "windowfocus", "--sync",
                                   std::to_string(window)})
               .status.code == 0;
}

} // namespace

std::string Name(Compositor compositor)
{
    switch (compositor) {
    case Compositor::Weston:
        return "weston";
    case Compositor::Sway:
        return "sway";
    case Compositor::Mutter:
        return "mutter";
    case Compositor::KWin:
        return "kwin";
    }
    return "unknown";
}

void PrintTo(Compositor compositor, std::ostream* out)
{
    *out << Name(compositor);
}

RuntimeDir::RuntimeDir()
{
    if (RunningAsRoot() && chown(Path().c_str(), kNobody, kNobody) != 0)
        throw std::runtime_error("cannot hand the compositor its runtime folder");
}

CompositorSession::CompositorSession(const ScratchDir& scratch, Compositor compositor, Xwayland xwayland)
    : scratch_(scratch),
      xwayland_(xwayland),
      outputSize_(1200, 900),
      process_(Command(compositor, xwayland, scratch, runtime_, outputSize_), scratch / Name(compositor),
               CompositorEnvironment(compositor, runtime_, outputSize_))
{
    if (std::optional<std::filesystem::path> socket = WaitForSocket(runtime_, process_)) {
        socket_ = *socket;
        const systemtest::WindowId window = FindWindow(outputSize_);
        if (window != 0 && EnterWindow(window))
            window_ = window;
    }
    if (window_ != 0 && xwayland == Xwayland::On)
        WaitForX11Display(compositor);
}

// Mutter logs the display it took, "Using public X11 display :N", and keeps its authority file
// in the runtime folder; KWin's Xwayland wants none. Both take the first free display, which
// another test's X server may hold, so the display is read, never guessed.
void CompositorSession::WaitForX11Display(Compositor compositor)
{
    const std::regex mutterDisplay(R"(Using public X11 display (:\d+))");
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (x11Display_.empty() && process_.Running() && std::chrono::steady_clock::now() < deadline) {
        std::smatch match;
        const std::string log = Log();
        if (compositor == Compositor::Mutter && std::regex_search(log, match, mutterDisplay))
            x11Display_ = match[1];
        if (compositor == Compositor::KWin)
            x11Display_ = QString::fromStdString(systemtest::ReadFile(KWinDisplayFile(scratch_))).trimmed().toStdString();
        if (x11Display_.empty())
            std::this_thread::sleep_for(100ms);
    }
    // Mutter names the display before its Xwayland takes connections.
    while (!x11Display_.empty()) {
        if (compositor == Compositor::Mutter)
            for (const auto& entry : std::filesystem::directory_iterator(runtime_.Path()))
                if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth."))
                    x11Authority_ = entry.path();
        if (RunX11Client({"/usr/bin/xdpyinfo"}, 10s).status.code == 0)
            return;
        if (std::chrono::steady_clock::now() >= deadline)
            x11Display_.clear();
        std::this_thread::sleep_for(100ms);
    }
}

// A polite end first, so the compositor takes its helpers down with it.
CompositorSession::~CompositorSession()
{
    process_.Signal(SIGTERM);
    process_.WaitForExit(10s);
}

EnvironmentChanges CompositorSession::ClientEnvironment() const
{
    return {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", socket_.string()}, {"DISPLAY", std::nullopt}};
}

EnvironmentChanges CompositorSession::X11ClientEnvironment() const
{
    std::optional<std::string> authority;
    if (x11Authority_)
        authority = x11Authority_->string();
    return {{"QT_QPA_PLATFORM", "xcb"},
            {"DISPLAY", x11Display_},
            {"XAUTHORITY", authority},
            {"WAYLAND_DISPLAY", std::nullopt}};
}

CommandResult CompositorSession::RunClient(const std::vector<std::string>& argv, std::chrono::seconds limit) const
{
    return Run(argv, ClientEnvironment(), limit);
}

CommandResult CompositorSession::RunX11Client(const std::vector<std::string>& argv, std::chrono::seconds limit) const
{
    return Run(argv, X11ClientEnvironment(), limit);
}

CommandResult CompositorSession::Run(const std::vector<std::string>& argv, const EnvironmentChanges& environment,
                                     std::chrono::seconds limit) const
{
    static int counter = 0;
    const std::filesystem::path stem = scratch_ / ("client" + std::to_string(++counter));
    ChildProcess client(argv, stem, environment);
    std::optional<systemtest::ExitStatus> status = client.WaitForExit(limit);
    return {status.value_or(systemtest::ExitStatus{}), client.Output(), client.Errors()};
}

void CompositorSession::Click(QPoint point) const
{
    systemtest::Click(window_, point);
}

void CompositorSession::ParkPointer() const
{
    systemtest::RunCommand({"/usr/bin/xdotool", "mousemove", "--window", std::to_string(window_),
                            std::to_string(outputSize_.width() - 1), std::to_string(outputSize_.height() - 1)});
}

QImage CompositorSession::Shot() const
{
    return systemtest::Screenshot(window_);
}

QImage CompositorSession::WaitForShot(const std::function<bool(const QImage&)>& condition, std::chrono::seconds limit) const
{
    return systemtest::WaitForShot(window_, condition, limit);
}

} // namespace clipview::waylandtest

// Starting weston or sway nested in the test's X server and driving it with the X tools.
#include "CompositorSession.h"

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
                        << "for_window [app_id=\"clipview\"] floating enable\n";
    if (RunningAsRoot() && chown(file.c_str(), kNobody, kNobody) != 0)
        throw std::runtime_error("cannot hand sway its settings");
    return file;
}

std::vector<std::string> Command(Compositor compositor, const ScratchDir& scratch, const RuntimeDir& runtime,
                                 QSize outputSize)
{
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

EnvironmentChanges CompositorEnvironment(Compositor compositor, const RuntimeDir& runtime)
{
    EnvironmentChanges environment = {{"XDG_RUNTIME_DIR", runtime.Path().string()}, {"WAYLAND_DISPLAY", std::nullopt}};
    if (compositor == Compositor::Sway)
        environment.insert({{"WLR_BACKENDS", "x11"}, {"WLR_RENDERER", "pixman"}, {"WLR_X11_OUTPUTS", "1"},
                            {"HOME", runtime.Path().string()}});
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

// Weston names its window only through _NET_WM_NAME, which xdotool's --name does not read; sway's
// has no name at all and is found as the root's child of the output's size.
systemtest::WindowId FindWindow(Compositor compositor, QSize outputSize)
{
    if (compositor == Compositor::Weston) {
        const CommandResult found = systemtest::RunCommand({"/usr/bin/timeout", "20", "/usr/bin/xdotool", "search", "--sync",
                                                            "--onlyvisible", "--class", "^Weston Compositor$"},
                                                           30s);
        return found.status.code == 0 ? std::stoul(found.output) : 0;
    }
    const std::regex child(R"((0x[0-9a-f]+) \(has no name\): \(\)\s+(\d+)x(\d+)\+)");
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

} // namespace

std::string Name(Compositor compositor)
{
    return compositor == Compositor::Weston ? "weston" : "sway";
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

CompositorSession::CompositorSession(const ScratchDir& scratch, Compositor compositor)
    : scratch_(scratch),
      outputSize_(1200, 900),
      process_(Command(compositor, scratch, runtime_, outputSize_), scratch / Name(compositor),
               CompositorEnvironment(compositor, runtime_))
{
    if (std::optional<std::filesystem::path> socket = WaitForSocket(runtime_, process_)) {
        socket_ = *socket;
        window_ = FindWindow(compositor, outputSize_);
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

CommandResult CompositorSession::RunClient(const std::vector<std::string>& argv, std::chrono::seconds limit) const
{
    static int counter = 0;
    const std::filesystem::path stem = scratch_ / ("client" + std::to_string(++counter));
    ChildProcess client(argv, stem, ClientEnvironment());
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

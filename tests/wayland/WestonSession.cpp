// Starting weston nested in the test's X server and driving it with the X tools.
#include "WestonSession.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace clipview::waylandtest {
namespace {

std::filesystem::path RuntimeDir()
{
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (dir == nullptr || *dir == '\0')
        throw std::runtime_error("XDG_RUNTIME_DIR is not set: run the test through tools/with-xvfb");
    return dir;
}

// A plain background, no panel and no animations: nothing on the screen changes unless a client
// draws it, and a shot taken during the start-up fade-in would hold dimmed colours.
std::filesystem::path WriteSettings(const ScratchDir& scratch)
{
    const std::filesystem::path file = scratch / "weston.ini";
    std::ofstream(file) << "[core]\nidle-time=0\n[shell]\npanel-position=none\nbackground-color=0xff204060\n"
                            "startup-animation=none\nanimation=none\nclose-animation=none\nfocus-animation=none\n";
    return file;
}

std::vector<std::string> WestonCommand(const ScratchDir& scratch, QSize outputSize, const std::string& socket)
{
    return {"/usr/bin/weston",
            "--backend=x11-backend.so",
            "--socket=" + socket,
            "--width=" + std::to_string(outputSize.width()),
            "--height=" + std::to_string(outputSize.height()),
            "--config=" + WriteSettings(scratch).string()};
}

bool WaitForSocket(const std::filesystem::path& socket, ChildProcess& weston)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!std::filesystem::is_socket(socket)) {
        if (!weston.Running() || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

} // namespace

WestonSession::WestonSession(const ScratchDir& scratch, QSize outputSize)
    : scratch_(scratch),
      outputSize_(outputSize),
      socketName_("clipview-weston"),
      process_(WestonCommand(scratch, outputSize, socketName_), scratch / "weston")
{
    if (!WaitForSocket(RuntimeDir() / socketName_, process_))
        return;
    // Weston names its window only through _NET_WM_NAME, which xdotool's --name does not read.
    const CommandResult found =
        systemtest::RunCommand({"/usr/bin/timeout", "20", "/usr/bin/xdotool", "search", "--sync", "--onlyvisible",
                                "--class", "^Weston Compositor$"},
                               30s);
    if (found.status.code == 0)
        window_ = std::stoul(found.output);
}

// A polite end first, so weston takes its shell and keyboard helpers down with it.
WestonSession::~WestonSession()
{
    process_.Signal(SIGTERM);
    process_.WaitForExit(10s);
}

EnvironmentChanges WestonSession::ClientEnvironment() const
{
    return {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", socketName_}, {"DISPLAY", std::nullopt}};
}

CommandResult WestonSession::RunClient(const std::vector<std::string>& argv, std::chrono::seconds limit) const
{
    static int counter = 0;
    const std::filesystem::path stem = scratch_ / ("client" + std::to_string(++counter));
    ChildProcess client(argv, stem, ClientEnvironment());
    std::optional<systemtest::ExitStatus> status = client.WaitForExit(limit);
    return {status.value_or(systemtest::ExitStatus{}), client.Output(), client.Errors()};
}

void WestonSession::Click(QPoint point) const
{
    systemtest::Click(window_, point);
}

void WestonSession::ParkPointer() const
{
    systemtest::RunCommand({"/usr/bin/xdotool", "mousemove", "--window", std::to_string(window_),
                            std::to_string(outputSize_.width() - 1), std::to_string(outputSize_.height() - 1)});
}

QImage WestonSession::Shot() const
{
    return systemtest::Screenshot(window_);
}

QImage WestonSession::WaitForShot(const std::function<bool(const QImage&)>& condition, std::chrono::seconds limit) const
{
    return systemtest::WaitForShot(window_, condition, limit);
}

} // namespace clipview::waylandtest

// SPDX-License-Identifier: MIT
// A Wayland compositor of the test's own, on its X11 back end inside the test's Xvfb: started,
// waited for, clicked into and photographed through its one X window. Weston, sway, mutter and
// KWin treat a client's second data device differently, so the clipboard tests run on each.
// Mutter and KWin can run an Xwayland of their own as well, a second X server for X11 clients.
#pragma once

#include "ChildProcess.h"
#include "SystemHarness.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace clipview::waylandtest {

using namespace std::chrono_literals;
using systemtest::ChildProcess;
using systemtest::CommandResult;
using systemtest::EnvironmentChanges;
using systemtest::ScratchDir;

enum class Compositor { Weston, Sway, Mutter, KWin };
// Whether the compositor serves X11 clients through an Xwayland of its own: mutter and KWin only.
enum class Xwayland { Off, On };

// The compositor a test runs on, as test names and messages show it.
std::string Name(Compositor compositor);
void PrintTo(Compositor compositor, std::ostream* out);

// A scratch folder for the compositor's socket and settings. Sway will not run as root, so under
// root it runs as nobody, who is given this folder.
class RuntimeDir {
public:
    RuntimeDir();
    const std::filesystem::path& Path() const { return dir_.Path(); }

private:
    ScratchDir dir_;
};

class CompositorSession {
public:
    // Writes the compositor's settings and waits for its socket and its X window, and for its
    // Xwayland to answer when it runs one.
    CompositorSession(const ScratchDir& scratch, Compositor compositor = Compositor::Weston,
                      Xwayland xwayland = Xwayland::Off);
    ~CompositorSession();
    CompositorSession(const CompositorSession&) = delete;
    CompositorSession& operator=(const CompositorSession&) = delete;

    // True once the socket exists, the compositor's X window is on the screen, the pointer and
    // the keyboard have entered it, and its Xwayland, if asked for, answers.
    bool Ready() const { return window_ != 0 && (xwayland_ == Xwayland::Off || !x11Display_.empty()); }
    std::string Log() const { return process_.Errors() + process_.Output(); }

    // What a client needs to reach this compositor, and nothing that would let it fall back to X.
    EnvironmentChanges ClientEnvironment() const;
    // Runs a Wayland client tool (wl-paste, ...) to its end against this compositor.
    CommandResult RunClient(const std::vector<std::string>& argv, std::chrono::seconds limit = 20s) const;
    // What an X11 client needs to reach this compositor's Xwayland and not the test's own X server;
    // Qt programs are sent there too.
    EnvironmentChanges X11ClientEnvironment() const;
    // Runs an X11 client tool (xclip, xdotool, ...) to its end against this compositor's Xwayland.
    CommandResult RunX11Client(const std::vector<std::string>& argv, std::chrono::seconds limit = 20s) const;

    // Points are in output coordinates: the compositor's X window shows the output one to one.
    void Click(QPoint point) const;
    // Moves the pointer to the output's bottom-right pixel, where the cursor image falls outside.
    void ParkPointer() const;
    QImage Shot() const;
    // Screenshots until one satisfies the condition or the limit passes; returns the last one.
    QImage WaitForShot(const std::function<bool(const QImage&)>& condition, std::chrono::seconds limit = 30s) const;

private:
    CommandResult Run(const std::vector<std::string>& argv, const EnvironmentChanges& environment,
                      std::chrono::seconds limit) const;
    // Reads the display of the compositor's Xwayland and waits until it answers; empty when it never does.
    void WaitForX11Display(Compositor compositor);

    const ScratchDir& scratch_;
    Xwayland xwayland_;
    RuntimeDir runtime_;
    QSize outputSize_;
    std::filesystem::path socket_;
    ChildProcess process_;
    systemtest::WindowId window_ = 0;
    std::string x11Display_;
    std::optional<std::filesystem::path> x11Authority_;
};

} // namespace clipview::waylandtest

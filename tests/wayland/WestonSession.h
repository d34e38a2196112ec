// A weston compositor of the test's own, on its X11 back end inside the test's Xvfb: started,
// waited for, clicked into and photographed through its one X window.
#pragma once

#include "ChildProcess.h"
#include "SystemHarness.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace clipview::waylandtest {

using namespace std::chrono_literals;
using systemtest::ChildProcess;
using systemtest::CommandResult;
using systemtest::EnvironmentChanges;
using systemtest::ScratchDir;

class WestonSession {
public:
    // Writes the compositor's settings into the scratch folder and waits for its socket.
    explicit WestonSession(const ScratchDir& scratch, QSize outputSize = {1200, 900});
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    // True once the socket exists and the compositor's X window is on the screen.
    bool Ready() const { return window_ != 0; }
    std::string Log() const { return process_.Errors() + process_.Output(); }

    // What a client needs to reach this compositor, and nothing that would let it fall back to X.
    EnvironmentChanges ClientEnvironment() const;
    // Runs a Wayland client tool (wl-paste, ...) to its end against this compositor.
    CommandResult RunClient(const std::vector<std::string>& argv, std::chrono::seconds limit = 20s) const;

    // Points are in output coordinates: weston's X window shows the output one to one.
    void Click(QPoint point) const;
    // Moves the pointer to the output's bottom-right pixel, where the cursor image falls outside.
    void ParkPointer() const;
    QImage Shot() const;
    // Screenshots until one satisfies the condition or the limit passes; returns the last one.
    QImage WaitForShot(const std::function<bool(const QImage&)>& condition, std::chrono::seconds limit = 30s) const;

private:
    const ScratchDir& scratch_;
    QSize outputSize_;
    std::string socketName_;
    ChildProcess process_;
    systemtest::WindowId window_ = 0;
};

} // namespace clipview::waylandtest

// SPDX-License-Identifier: MIT
// Driving real programs on the test's own X server: windows found by name, clicks, keys,
// screenshots, message boxes and close requests, all through the tools a user's desktop uses.
#pragma once

#include "ChildProcess.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace clipview::systemtest {

using namespace std::chrono_literals;
using WindowId = unsigned long;

struct CommandResult {
    ExitStatus status;
    std::string output;
    std::string errors;
};

// Runs a helper program to its end; it is killed when it outlives the limit.
CommandResult RunCommand(const std::vector<std::string>& argv, std::chrono::seconds limit = 30s);

// A visible top-level window whose name is exactly this text, waited for up to the limit.
std::optional<WindowId> WaitForWindow(const std::string& name, std::chrono::seconds limit = 10s);
std::vector<WindowId> VisibleWindows(const std::string& name);
bool WaitUntilNoWindow(const std::string& name, std::chrono::seconds limit = 10s);

// Position on the screen and client size, as the X server reports them.
QRect WindowGeometry(WindowId window);
// The sizes of the icon the window offers the desktop, in the order given.
std::vector<QSize> WindowIconSizes(WindowId window);
std::optional<WindowId> TransientFor(WindowId window);
// The class half of WM_CLASS, by which desktops match a window to its desktop entry.
std::string WindowClass(WindowId window);

// The size of the X screen the tests run on.
QSize ScreenSize();
// Moves the pointer to a point of the screen, as a user's hand would.
void MovePointer(QPoint screenPoint);
void Click(WindowId window, QPoint point);
// Real key events to whatever has the focus; a message box takes Return for its default button.
void PressReturn();
QImage Screenshot(WindowId window);
// Screenshots until one satisfies the condition or the limit passes; returns the last one.
QImage WaitForShot(WindowId window, const std::function<bool(const QImage&)>& condition,
                   std::chrono::seconds limit = 10s);
// Resizes and waits until the server reports the new size.
bool ResizeWindow(WindowId window, QSize size);
// Sends WM_DELETE_WINDOW, as a window manager's close button does.
bool RequestClose(WindowId window);
// Waits until the window's program has handled every event that reached it before the call,
// a click's handler included, through the _NET_WM_PING round trip a window manager uses.
bool WaitForEventsHandled(WindowId window);

// The palette's Button colour as a Qt Widgets program on this display gets it; invalid when it
// could not be read.
QColor PaletteButtonColour();

// The text of a message box once it is drawn: a drag across its label selects the text, which
// X11 hands to the PRIMARY selection. Empty when the label shows no text at all; nullopt when
// text shows but none could be read.
std::optional<std::string> ReadMessageText(WindowId box);

// A program under test, started with its output kept, and its main window once it appears.
class ProgramSession {
public:
    ProgramSession(const std::filesystem::path& executable, const std::string& caption,
                   const ScratchDir& scratch, const EnvironmentChanges& environment = {},
                   const std::vector<std::string>& arguments = {});

    ChildProcess& Process() { return process_; }
    // 0 when no window with the caption appeared.
    WindowId Window() const { return window_; }

    void ClickAt(QPoint point) { Click(window_, point); }
    QImage Shot() const { return Screenshot(window_); }
    // Closes the main window with a real close request; nullopt when the process outlives it.
    std::optional<ExitStatus> Close(std::chrono::seconds limit = 10s);

private:
    ChildProcess process_;
    WindowId window_ = 0;
};

// A real key press and release, by its X key name ("space", "Tab", "Return"), to whatever has
// the focus.
void PressKey(const std::string& key);

} // namespace clipview::systemtest

// SPDX-License-Identifier: MIT
// The connection to the window system through Qt: opened once, with a fixed argument list, and
// the one place where failures are kept from unwinding through Qt's frames.
#pragma once

#include <exception>
#include <functional>

namespace clipview::qt {

// What this layer calls back, set by the layer above before any window exists: the handler of a
// failure that escaped a piece of event handling (it must not throw), and the hook that ends
// whatever lives in windows before Qt's application object goes at exit.
void SetFailureHandler(std::function<void(std::exception_ptr)> handler);
void SetShutdownHook(std::function<void()> hook);

// Opens the connection if it is not open yet; without a window system, prints one line to
// standard error and ends the process with status 1.
void OpenWindowSystem();
void CloseWindowSystem();
void RunEventLoop();
void QuitEventLoop();
// Once the loop is told to quit, every loop nested in it ends too, and no box is shown.
bool EventLoopQuitting();
// Whether Qt talks to an X server; the clipboard is read differently there.
bool RunsOnX11();
// Lets go of the mouse, so a failure's report is not left behind a grab.
void ReleaseMouseGrab();

struct ScreenSize {
    int width = 0;
    int height = 0;
};
// In device pixels, each side the largest of any screen's or of the desktop the screens make
// together: no window outgrows it. Nothing (0 x 0) before the window system is open.
ScreenSize LargestScreen();

// Hands a failure to the failure handler.
void HandleFailure(std::exception_ptr failure) noexcept;

// Runs one piece of event handling of ours and catches whatever it throws, handing it to the
// failure handler here, in our own frame, so it never unwinds through Qt (built without exception
// support).
template <class Handler>
void RunAndCatch(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        HandleFailure(std::current_exception());
    }
}

} // namespace clipview::qt

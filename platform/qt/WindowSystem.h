// SPDX-License-Identifier: MIT
// The connection to the window system through Qt: opened once, with a fixed argument list, and
// the one place where failures are kept from unwinding through Qt's frames.
#pragma once

#include "../TApplication.h"

#include <exception>

namespace clipview::qt {

// Opens the connection if it is not open yet; without a window system, prints one line to
// standard error and ends the process with status 1.
void OpenWindowSystem();
void CloseWindowSystem();
void RunEventLoop();
void QuitEventLoop();

// Runs one piece of event handling of ours. A failure is handed to the application's handler
// here, in our own frame, so it never unwinds through Qt (built without exception support).
template <class Handler>
void Dispatch(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
}

} // namespace clipview::qt

// SPDX-License-Identifier: MIT
// The window while the clipboard is read. An owner may take seconds to encode a large picture,
// so every wait for it runs the message loop, as a message box's modal loop does: the window
// repaints, answers the desktop's pings and can be closed, while its buttons take no input and
// the cursor shows that the program is busy.
#pragma once

#include "BusyCursor.h"
#include "InputWait.h"

#include <chrono>
#include <optional>

namespace clipview::qt {

class ClipboardWait : public transfer::InputWait {
public:
    ClipboardWait();
    ClipboardWait(const ClipboardWait&) = delete;
    ClipboardWait& operator=(const ClipboardWait&) = delete;

    // Throws EClipboardException when the window was closed during the wait.
    bool Readable(int fd, int timeoutMs) override;

private:
    bool ReadableWithinLoop(int fd, std::chrono::steady_clock::time_point deadline);

    std::chrono::steady_clock::time_point loopRan_;
    // From the first wait that runs the loop to the end of the read: a read answered at once
    // never flashes it.
    std::optional<BusyCursor> busyCursor_;
};

// Whether a wait is running the message loop: a click that comes by another road than the mouse
// or the keyboard, such as a screen reader's action, is dropped then too.
bool InputHeldBack();

} // namespace clipview::qt

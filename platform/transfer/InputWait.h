// SPDX-License-Identifier: MIT
// How a reader waits for its owner's next bytes. The window system lends its message loop, so a
// window stays alive however long an owner takes to encode; without one, a plain poll does.
#pragma once

namespace clipview::transfer {

class InputWait {
public:
    virtual ~InputWait() = default;
    // True once fd has input, false when timeoutMs passed first. Throws EClipboardException
    // when the wait is given up because the program is ending.
    virtual bool Readable(int fd, int timeoutMs) = 0;
};

// The plain poll, for a reader that has no message loop to keep alive.
InputWait& PollWait();

} // namespace clipview::transfer

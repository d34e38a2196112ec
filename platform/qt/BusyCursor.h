// SPDX-License-Identifier: MIT
// The cursor over the program's windows while it waits for the clipboard's owner.
#pragma once

namespace clipview::qt {

// Shows the busy cursor from construction to destruction.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace clipview::qt

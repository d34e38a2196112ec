// SPDX-License-Identifier: MIT
// One conversion of the CLIPBOARD selection to one target: the request, the owner's answer and,
// for large data, the incremental transfer that follows it.
#pragma once

#include "Bytes.h"
#include "Connection.h"
#include "RequestorWindow.h"

#include <cstdint>
#include <optional>

namespace clipview::x11 {

struct PropertyValue {
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint8_t format = 0;
    transfer::Bytes bytes;
};

class SelectionTransfer {
public:
    SelectionTransfer(Connection& connection, transfer::TransferClock& clock, std::size_t maxBytes);

    // The owner's answer, or std::nullopt when it refuses the target. Throws EClipboardException
    // on silence, timeout, too much data or an answer that breaks the protocol.
    std::optional<PropertyValue> Convert(xcb_atom_t target);

private:
    // Has the server tell this transfer when the owner goes: its window destroyed, its client
    // gone, or the clipboard taken by another.
    void WatchOwner();
    // Throws EClipboardException when event says the owner went.
    void ThrowIfOwnerGone(const xcb_generic_event_t& event) const;
    // False when the owner refused.
    bool AwaitNotify(xcb_atom_t target);
    void AwaitNewChunk();
    // Reads and deletes our property in one reply, so its bytes are copied once, from the reply
    // to their place. Throws EClipboardException when it holds more than room bytes.
    XcbPtr<xcb_get_property_reply_t> TakeProperty(std::size_t room);
    PropertyValue ReadIncrementally(const xcb_get_property_reply_t& announcement);

    Connection& connection_;
    transfer::TransferClock& clock_;
    std::size_t maxBytes_;
    RequestorWindow window_;
    xcb_window_t owner_ = XCB_WINDOW_NONE;
};

} // namespace clipview::x11

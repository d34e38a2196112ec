// SPDX-License-Identifier: MIT
// One connection to the X server whose waits for replies and events always end by a deadline.
#pragma once

#include "InputWait.h"
#include "TransferClock.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace clipview::x11 {

struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
template <typename T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;

// The atoms every read uses, interned once per connection.
struct KnownAtoms {
    xcb_atom_t clipboard;
    xcb_atom_t targets;
    xcb_atom_t incr;
    xcb_atom_t property;
};

enum class InternMode { Create, OnlyIfExists };

class Connection {
public:
    // Connects to the display named by DISPLAY; throws EClipboardException when that fails. Every
    // wait for the server goes through wait.
    explicit Connection(transfer::InputWait& wait);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* Get() const { return connection_; }
    xcb_window_t Root() const { return root_; }
    // The code of XFixes' selection events, or 0 when the server lacks the extension.
    std::uint8_t SelectionEventCode() const { return selectionEventCode_; }
    const KnownAtoms& Atoms() const { return atoms_; }

    // XCB_ATOM_NONE when the name is not interned and mode is OnlyIfExists.
    xcb_atom_t InternAtom(std::string_view name, InternMode mode, transfer::TransferClock& clock);
    // The names of the atoms; atoms the server does not know are left out.
    std::vector<std::string> AtomNames(std::span<const xcb_atom_t> atoms, transfer::TransferClock& clock);

    // The reply to one request, or nullptr when the server answered with an error.
    template <typename Reply, typename Cookie>
    XcbPtr<Reply> WaitForReply(Cookie cookie, transfer::TransferClock& clock)
    {
        return XcbPtr<Reply>(static_cast<Reply*>(WaitForReplyTo(cookie.sequence, clock).release()));
    }
    // The first event that accept takes; the ones before it are dropped.
    XcbPtr<xcb_generic_event_t> WaitForEvent(
        const std::function<bool(const xcb_generic_event_t&)>& accept, transfer::TransferClock& clock);

private:
    XcbPtr<void> WaitForReplyTo(unsigned int sequence, transfer::TransferClock& clock);
    // False once the clock has run out; true when the socket has input.
    bool AwaitInput(const transfer::TransferClock& clock) const;
    void ThrowIfBroken() const;

    transfer::InputWait& wait_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    KnownAtoms atoms_{};
    std::uint8_t selectionEventCode_ = 0;
};

} // namespace clipview::x11

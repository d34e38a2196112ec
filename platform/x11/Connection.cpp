// SPDX-License-Identifier: MIT
// One connection to the X server whose waits for replies and events always end by a deadline.
#include "Connection.h"

#include "Exception.h"

#include <xcb/xcbext.h>
#include <xcb/xfixes.h>


namespace clipview::x11 {
namespace {

// Opens a connection to the X server and turns xcb's non-blocking polls into waits bounded by the
// caller's clock. WaitForReplyTo and WaitForEvent share one pattern: flush the requests, poll what
// xcb holds, then let AwaitInput sleep on the socket, until an answer arrives, the connection
// breaks or the clock expires. InternAtom and AtomNames build on the reply wait, as does the
// constructor when it fills in the atoms and the XFixes event code.
std::string DisplayName()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "";
}

const char* ConnectionErrorText(int error)
{
    switch (error) {
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED: return "an extension is not supported";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT: return "out of memory";
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED: return "a request was too long";
    case XCB_CONN_CLOSED_PARSE_ERR: return "the display name is malformed";
    case XCB_CONN_CLOSED_INVALID_SCREEN: return "the screen does not exist";
    default: return "the connection failed or was closed";
    }
}

} // namespace

Connection::Connection(transfer::InputWait& wait) : wait_(wait)
{
    int screenNumber = 0;
    // With nullptr xcb reads DISPLAY itself. Even a failed attempt returns an object, which has to
    // be released with xcb_disconnect.
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (int error = xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        throw EClipboardException("Cannot open the X display '" + DisplayName() +
                                  "': " + ConnectionErrorText(error));
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // rem counts the current screen too, so stopping at 1 keeps data on a real screen. DISPLAY
    // ":0.1" gives screenNumber 1 and, with two screens, one step.
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;

    transfer::TransferClock clock{transfer::TransferLimits{}};
    atoms_.clipboard = InternAtom("CLIPBOARD", InternMode::Create, clock);
    atoms_.targets = InternAtom("TARGETS", InternMode::Create, clock);
    atoms_.incr = InternAtom("INCR", InternMode::Create, clock);
    atoms_.property = InternAtom("CLIPVIEW_SELECTION", InternMode::Create, clock);
    // The extension answers only once a client has said which version it speaks.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
    if (xfixes != nullptr && xfixes->present &&
        WaitForReply<xcb_xfixes_query_version_reply_t>(xcb_xfixes_query_version(connection_, 1, 0), clock))
        selectionEventCode_ = static_cast<std::uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
}

Connection::~Connection() { xcb_disconnect(connection_); }

xcb_atom_t Connection::InternAtom(std::string_view name, InternMode mode, transfer::TransferClock& clock)
{
    auto cookie = xcb_intern_atom(connection_, mode == InternMode::OnlyIfExists,
                                  static_cast<std::uint16_t>(name.size()), name.data());
    auto reply = WaitForReply<xcb_intern_atom_reply_t>(cookie, clock);
    // An unknown name under OnlyIfExists still gets a reply, holding XCB_ATOM_NONE; a null reply
    // means the server sent an error.
    if (!reply)
        throw EClipboardException("the X server refused the atom '" + std::string(name) + "'");
    return reply->atom;
}

std::vector<std::string> Connection::AtomNames(std::span<const xcb_atom_t> atoms,
                                               transfer::TransferClock& clock)
{
    // All requests go out before any reply is awaited, so a long list costs one round trip.
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    for (xcb_atom_t atom : atoms)
        cookies.push_back(xcb_get_atom_name(connection_, atom));
    std::vector<std::string> names;
    // Declared outside the try so the handler knows where the loop stopped: if the third of five
    // replies times out, next is 2 and replies 3 and 4 are discarded.
    std::size_t next = 0;
    try {
        for (; next < cookies.size(); ++next) {
            auto reply = WaitForReply<xcb_get_atom_name_reply_t>(cookies[next], clock);
            if (reply)
                names.emplace_back(xcb_get_atom_name_name(reply.get()),
                                   xcb_get_atom_name_name_length(reply.get()));
        }
    } catch (const Exception&) {
        // The reply that timed out is discarded already; the later ones must not pile up.
        for (++next; next < cookies.size(); ++next)
            xcb_discard_reply(connection_, cookies[next].sequence);
        throw;
    }
    return names;
}

XcbPtr<void> Connection::WaitForReplyTo(unsigned int sequence, transfer::TransferClock& clock)
{
    xcb_flush(connection_);
    for (;;) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        // Polled before sleeping, because an earlier call may have read the reply into xcb's
        // memory already, and the socket would then never signal it.
        if (xcb_poll_for_reply(connection_, sequence, &reply, &error)) {
            std::free(error);
            // A broken connection also ends the poll with neither reply nor error; without this
            // check it would pass for a server error and return nullptr.
            ThrowIfBroken();
            clock.Touch();
            return XcbPtr<void>(reply);
        }
        if (!AwaitInput(clock)) {
            xcb_discard_reply(connection_, sequence);
            clock.ThrowIfExpired();
        }
    }
}

XcbPtr<xcb_generic_event_t> Connection::WaitForEvent(
    const std::function<bool(const xcb_generic_event_t&)>& accept, transfer::TransferClock& clock)
{
    xcb_flush(connection_);
    for (;;) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
            XcbPtr<xcb_generic_event_t> event(raw);
            // accept may throw to end the wait; the event is owned by then and is freed either
            // way.
            if (accept(*event)) {
                clock.Touch();
                return event;
            }
        }
        // xcb returns no event both when the queue is empty and when the connection is broken, so
        // the two are told apart here.
        ThrowIfBroken();
        if (!AwaitInput(clock))
            clock.ThrowIfExpired();
    }
}

bool Connection::AwaitInput(const transfer::TransferClock& clock) const
{
    // Readable may return false before the time is up, so the remaining time is computed afresh
    // each round. True promises only input, not the awaited answer, hence the callers' loops.
    while (!clock.Expired())
        if (wait_.Readable(xcb_get_file_descriptor(connection_), clock.RemainingMs()))
            return true;
    return false;
}

void Connection::ThrowIfBroken() const
{
    if (int error = xcb_connection_has_error(connection_))
        throw EClipboardException(std::string("the connection to the X server broke: ") +
                                  ConnectionErrorText(error));
}

} // namespace clipview::x11

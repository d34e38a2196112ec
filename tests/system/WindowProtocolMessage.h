// SPDX-License-Identifier: MIT
// Sending a window one of its WM_PROTOCOLS messages, as a window manager does: the part the small
// X tools of the system tests share.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

inline xcb_atom_t Intern(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

inline xcb_client_message_event_t ProtocolMessage(xcb_connection_t* connection, xcb_window_t window,
                                                  const char* protocol)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Intern(connection, "WM_PROTOCOLS");
    message.data.data32[0] = Intern(connection, protocol);
    message.data.data32[1] = XCB_CURRENT_TIME;
    return message;
}

// A checked request, so a window that is already gone is reported rather than ignored.
inline bool SendToWindow(xcb_connection_t* connection, const xcb_client_message_event_t& message)
{
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_send_event_checked(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                                           reinterpret_cast<const char*>(&message)));
    const bool sent = error == nullptr;
    std::free(error);
    return sent;
}

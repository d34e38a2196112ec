// SPDX-License-Identifier: MIT
// ping-window: sends a window _NET_WM_PING, as a window manager does, and waits until its
// program sends the ping back to the root window. A program answers only once it has handled
// every event that reached it before the ping, so a test knows an earlier click has had its
// effect, a message box included. Exits with 1 when no answer comes within ten seconds.
// Usage: ping-window WINDOW-ID
#include "WindowProtocolMessage.h"

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The answer is the ping itself, addressed to the root window.
bool IsAnswer(const xcb_generic_event_t& event, const xcb_client_message_event_t& ping)
{
    if ((event.response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
    return message.type == ping.type && std::memcmp(&message.data, &ping.data, sizeof ping.data) == 0;
}

bool WaitForAnswer(xcb_connection_t* connection, const xcb_client_message_event_t& ping)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool answered = IsAnswer(*event, ping);
            std::free(event);
            if (answered)
                return true;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection))
            return false;
        poll(&readable, 1, int(left.count()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ping-window WINDOW-ID\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "ping-window: cannot connect to the X display\n");
        return 1;
    }
    // The answer goes to the root window under a mask a window manager selects there: the
    // convention's SubstructureNotify, or StructureNotify, which Qt uses.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);

    xcb_client_message_event_t ping = ProtocolMessage(connection, window, "_NET_WM_PING");
    ping.data.data32[2] = window;
    int status = 0;
    if (!SendToWindow(connection, ping)) {
        std::fprintf(stderr, "ping-window: no window %s\n", argv[1]);
        status = 1;
    } else if (!WaitForAnswer(connection, ping)) {
        std::fprintf(stderr, "ping-window: no answer from window %s\n", argv[1]);
        status = 1;
    }
    xcb_disconnect(connection);
    return status;
}

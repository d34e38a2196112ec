// SPDX-License-Identifier: MIT
// close-window: asks a window to close with WM_DELETE_WINDOW, as a window manager's close
// button does; there is no window manager on a test's X server to do it.
// Usage: close-window WINDOW-ID
#include "WindowProtocolMessage.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: close-window WINDOW-ID\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "close-window: cannot connect to the X display\n");
        return 1;
    }
    const int status = SendToWindow(connection, ProtocolMessage(connection, window, "WM_DELETE_WINDOW")) ? 0 : 1;
    if (status != 0)
        std::fprintf(stderr, "close-window: no window %s\n", argv[1]);
    xcb_disconnect(connection);
    return status;
}

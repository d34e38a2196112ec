// SPDX-License-Identifier: MIT
// An unmapped window that asks for one conversion. Each read gets a new one, so late answers to
// an abandoned read land on a window that is gone and cannot disturb the next read.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

namespace clipview::x11 {

class RequestorWindow {
public:
    // The window reports property changes from birth, so no chunk can slip by unseen.
    RequestorWindow(xcb_connection_t* connection, xcb_window_t root);
    ~RequestorWindow();
    RequestorWindow(const RequestorWindow&) = delete;
    RequestorWindow& operator=(const RequestorWindow&) = delete;

    xcb_window_t Id() const { return id_; }

private:
    xcb_connection_t* connection_;
    xcb_window_t id_;
};

} // namespace clipview::x11

// SPDX-License-Identifier: MIT
// An unmapped window that asks for one conversion.
#include "RequestorWindow.h"

namespace clipview::x11 {

RequestorWindow::RequestorWindow(xcb_connection_t* connection, xcb_window_t root)
    : connection_(connection), id_(xcb_generate_id(connection))
{
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, 0, id_, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
}

RequestorWindow::~RequestorWindow()
{
    xcb_destroy_window(connection_, id_);
    xcb_flush(connection_);
}

} // namespace clipview::x11

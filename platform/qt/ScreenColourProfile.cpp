// SPDX-License-Identifier: MIT
// Reads the root window's _ICC_PROFILE over Qt's own X connection.
#include "ScreenColourProfile.h"

#include "WindowSystem.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace clipview::qt {

namespace {

// The name colour managers publish the first screen's profile under, as the ICC Profiles in X
// convention asks; the others' (_ICC_PROFILE_1...) are not read, as the picture is converted once
// for every screen.
constexpr char kProfileProperty[] = "_ICC_PROFILE";
// More than any display profile takes, in the 32-bit units the request counts in.
constexpr std::uint32_t kMaxProfileWords = 16 * 1024 * 1024 / 4;

struct FreeDeleter {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeDeleter>;

// The root window of the screen DISPLAY names, which Qt connected to.
xcb_window_t RootWindow(xcb_connection_t* connection)
{
    int screenNumber = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber))
        std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

std::vector<std::uint8_t> ScreenColourProfile()
{
    const auto* x11 = RunsOnX11() ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return {};
    // The server answers both requests itself, at once: no other client is waited for.
    const ReplyPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::uint16_t(std::strlen(kProfileProperty)), kProfileProperty),
        nullptr));
    const xcb_window_t root = RootWindow(connection);
    if (!atom || atom->atom == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
        return {};
    const ReplyPtr<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxProfileWords),
        nullptr));
    if (!property || property->format != 8 || property->bytes_after != 0)
        return {};
    const auto* bytes = static_cast<const std::uint8_t*>(xcb_get_property_value(property.get()));
    return std::vector<std::uint8_t>(bytes, bytes + xcb_get_property_value_length(property.get()));
}

} // namespace clipview::qt

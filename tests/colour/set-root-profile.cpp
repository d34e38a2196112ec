// SPDX-License-Identifier: MIT
// set-root-profile: publishes an ICC profile as the screen's, on the root window's _ICC_PROFILE,
// as a colour manager does; xprop cannot set a property of thousands of bytes.
// Usage: set-root-profile PROFILE-FILE
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: set-root-profile PROFILE-FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<char> profile{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (profile.empty() || xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "set-root-profile: no profile in %s, or no X display\n", argv[1]);
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const char name[] = "_ICC_PROFILE";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_void_cookie_t set =
        xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, screens.data->root, atom->atom,
                                    XCB_ATOM_CARDINAL, 8, std::uint32_t(profile.size()), profile.data());
    xcb_generic_error_t* error = xcb_request_check(connection, set);
    const int status = error == nullptr ? 0 : 1;
    std::free(error);
    std::free(atom);
    xcb_disconnect(connection);
    return status;
}

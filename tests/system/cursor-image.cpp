// SPDX-License-Identifier: MIT
// cursor-image: prints a summary of the cursor the X server shows now, its size, hot spot and a
// hash of its pixels, so a test can tell one cursor from another whatever theme drew them.
// Usage: cursor-image
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cursor-image: cannot connect to the X display\n");
        return 1;
    }
    // The cursor's image came with XFixes 1; a client must say which version it speaks.
    std::free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 1, 0), nullptr));
    xcb_xfixes_get_cursor_image_reply_t* reply =
        xcb_xfixes_get_cursor_image_reply(connection, xcb_xfixes_get_cursor_image(connection), nullptr);
    if (reply == nullptr) {
        std::fprintf(stderr, "cursor-image: the X server shows no cursor\n");
        return 1;
    }
    // FNV-1a over the ARGB words.
    std::uint64_t hash = 14695981039346656037ULL;
    const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply);
    for (int i = 0; i < xcb_xfixes_get_cursor_image_cursor_image_length(reply); ++i)
        hash = (hash ^ pixels[i]) * 1099511628211ULL;
    std::printf("%ux%u %u,%u %016llx\n", unsigned(reply->width), unsigned(reply->height), unsigned(reply->xhot),
                unsigned(reply->yhot), static_cast<unsigned long long>(hash));
    std::free(reply);
    xcb_disconnect(connection);
    return 0;
}

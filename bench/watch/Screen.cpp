// SPDX-License-Identifier: MIT
#include "Screen.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

namespace bench {
namespace {

// xcb allocates replies with malloc and leaves them to the caller, hence std::free as the deleter.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Own(T* reply)
{
    return Reply<T>(reply, &std::free);
}

} // namespace

// Compares the low three bytes one by one and ignores the top one. With tolerance 8, 0x102030
// matches 0x182030 but not 0x192030.
bool NearColour(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

Screen::Screen()
{
    connection_ = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure. It is released here because the destructor
    // does not run when a constructor throws.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot open the display");
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    pidAtom_ = Atom("_NET_WM_PID");
    clipboardAtom_ = Atom("CLIPBOARD");
}

Screen::~Screen()
{
    xcb_disconnect(connection_);
}

xcb_atom_t Screen::Atom(const char* name)
{
    // The 0 asks the server to create the atom if it does not exist yet, so a name nobody has used
    // still works.
    auto reply = Own(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name),
        nullptr));
    if (!reply)
        throw std::runtime_error(std::string("cannot intern ") + name);
    return reply->atom;
}

std::uint32_t Screen::Pixel(int x, int y)
{
    return Pixels(x, y, 1, 1).front();
}

std::vector<std::uint32_t> Screen::Pixels(int x, int y, int width, int height)
{
    // Reads from the root window, so it sees what is on screen whichever program drew it. The
    // rectangle must lie within the screen, or the server answers with an error and this throws.
    auto reply = Own(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(x),
                      std::int16_t(y), std::uint16_t(width), std::uint16_t(height), ~0u),
        nullptr));
    const std::size_t count = std::size_t(width) * std::size_t(height);
    // Expects four bytes per pixel; a shorter reply throws before the copy could run past its end.
    if (!reply || std::size_t(xcb_get_image_data_length(reply.get())) < count * 4)
        throw std::runtime_error("cannot read the screen's pixels");
    std::vector<std::uint32_t> pixels(count);
    std::memcpy(pixels.data(), xcb_get_image_data(reply.get()), count * 4);
    // Clears the byte above the colour so that results compare equal to plain 0xRRGGBB values.
    for (std::uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

std::optional<Clock::time_point> Screen::WaitForPixel(int x, int y, std::uint32_t colour,
                                                      Clock::time_point deadline, int tolerance)
{
    for (;;) {
        // The pixel is checked before the deadline, so there is at least one look even if the
        // deadline has already passed. The time returned is taken after the server's reply and
        // includes that round trip.
        if (NearColour(Pixel(x, y), colour, tolerance))
            return Clock::now();
        if (Clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(700));
    }
}

void Screen::MovePointer(int x, int y)
{
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                        std::int16_t(x), std::int16_t(y), 0);
    // xcb queues requests, and nothing here waits for a reply, so without the flush the move could
    // stay in the buffer.
    xcb_flush(connection_);
}

Clock::time_point Screen::Click(int x, int y)
{
    MovePointer(x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_flush(connection_);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_flush(connection_);
    // Taken after the release, so the 50 ms and 20 ms pauses are not part of a time measured from
    // here.
    return Clock::now();
}

xcb_window_t Screen::WindowOf(int pid)
{
    const std::vector<xcb_window_t> windows = WindowsOf(pid);
    // Several windows may match; the first is the lowest in the stacking order, as the server
    // lists children from bottom to top.
    return windows.empty() ? 0 : windows.front();
}

int Screen::WindowCount(int pid)
{
    return int(WindowsOf(pid).size());
}

// Looks at direct children of the root and no deeper, so a window that a window manager had put
// inside a frame would not be found by its own property.
std::vector<xcb_window_t> Screen::WindowsOf(int pid)
{
    std::vector<xcb_window_t> found;
    auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto attributes = Own(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
        // A window can vanish between the tree query and this one; its reply is then null and it
        // is skipped.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        auto property = Own(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, children[i], pidAtom_, XCB_ATOM_CARDINAL, 0, 1),
            nullptr));
        // A missing property, or one of another type, comes back with no value, so the length is
        // checked before the number is read.
        if (property && xcb_get_property_value_length(property.get()) == 4 &&
            *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get())) ==
                std::uint32_t(pid))
            found.push_back(children[i]);
    }
    return found;
}

std::optional<PlacedWindow> Screen::WindowOfSize(int width, int height)
{
    auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree)
        return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto attributes = Own(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
        auto geometry = Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, children[i]), nullptr));
        // The first match from the bottom of the stack wins. Its position is relative to the root,
        // which makes it a screen position.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && geometry &&
            geometry->width == width && geometry->height == height)
            return PlacedWindow{children[i], geometry->x, geometry->y};
    }
    return std::nullopt;
}

void Screen::Focus(xcb_window_t window)
{
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

Clock::time_point Screen::Resize(xcb_window_t window, int width, int height)
{
    // The values must follow the order of the mask's bits: width, then height.
    const std::uint32_t size[] = {std::uint32_t(width), std::uint32_t(height)};
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         size);
    xcb_flush(connection_);
    // The moment the request went out, not when the window changed; the caller has to watch the
    // screen for that.
    return Clock::now();
}

bool Screen::ClipboardOwned()
{
    auto reply = Own(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, clipboardAtom_), nullptr));
    // A failed query counts as no owner.
    return reply && reply->owner != XCB_WINDOW_NONE;
}

} // namespace bench

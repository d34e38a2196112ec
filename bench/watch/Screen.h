// SPDX-License-Identifier: MIT
// The watcher's view of the X server: single pixels of the screen, fake clicks through XTEST,
// top-level windows found by their process, and resize requests. No window manager runs, so
// top-level windows sit at +0+0 and screen points are window points.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// Whether two 0xRRGGBB colours differ by at most tolerance in each channel.
bool NearColour(std::uint32_t a, std::uint32_t b, int tolerance);

// A top-level window and where it sits on the screen.
struct PlacedWindow {
    xcb_window_t window = 0;
    int x = 0;
    int y = 0;
};

class Screen {
public:
    Screen(); // connects to DISPLAY; throws std::runtime_error when it cannot
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // 0xRRGGBB of one screen pixel.
    std::uint32_t Pixel(int x, int y);
    // 0xRRGGBB of every pixel of a rectangle, row by row.
    std::vector<std::uint32_t> Pixels(int x, int y, int width, int height);
    // Polls the pixel about every millisecond until it has the colour, each channel within
    // tolerance of it; the moment it was seen, or nullopt when the deadline passed first.
    std::optional<Clock::time_point> WaitForPixel(int x, int y, std::uint32_t colour,
                                                  Clock::time_point deadline, int tolerance = 0);
    // Moves the pointer there, lets the program see it, then presses and releases button 1.
    // Returns the moment the release was sent.
    Clock::time_point Click(int x, int y);
    // Moves the pointer, as a user's hand does; nothing is pressed.
    void MovePointer(int x, int y);

    // The mapped top-level window whose _NET_WM_PID is pid; 0 when there is none.
    xcb_window_t WindowOf(int pid);
    // How many mapped top-level windows have _NET_WM_PID pid: a message box is one more.
    int WindowCount(int pid);
    // A mapped top-level window of exactly this size, as a nested Wayland compositor shows its
    // output; nullopt when there is none.
    std::optional<PlacedWindow> WindowOfSize(int width, int height);
    // Gives the window the keyboard, as a window manager gives it to the window clicked.
    void Focus(xcb_window_t window);
    // Asks for a new client size and returns the moment the request was sent.
    Clock::time_point Resize(xcb_window_t window, int width, int height);

    // Whether anybody owns CLIPBOARD.
    bool ClipboardOwned();

private:
    xcb_atom_t Atom(const char* name);
    std::vector<xcb_window_t> WindowsOf(int pid);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = 0;
    xcb_atom_t clipboardAtom_ = 0;
};

} // namespace bench

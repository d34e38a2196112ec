// SPDX-License-Identifier: MIT
// The compositor's globals on an event queue of our own, which only we dispatch: the toolkit
// sharing the connection never sees the events of what we bind from them.
#pragma once

struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_registry_listener;

namespace clipview::wayland {

class PrivateRegistry {
public:
    // Every global has been told to listener, with data, by the time this returns. What is bound
    // from them lives on the queue and must go before this does.
    PrivateRegistry(wl_display* display, const wl_registry_listener& listener, void* data);
    ~PrivateRegistry();
    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;

    wl_display* Display() const { return display_; }
    // Handles the events that arrived for what lives on the queue since last time.
    void TakeEvents() const;

private:
    wl_display* display_;
    wl_event_queue* queue_;
    wl_display* displayOnQueue_;
    wl_registry* registry_;
};

} // namespace clipview::wayland

// SPDX-License-Identifier: MIT
// The compositor's globals on an event queue of our own.
#include "PrivateRegistry.h"

#include <wayland-client.h>

namespace clipview::wayland {

PrivateRegistry::PrivateRegistry(wl_display* display, const wl_registry_listener& listener, void* data)
    : display_(display), queue_(wl_display_create_queue(display)),
      displayOnQueue_(static_cast<wl_display*>(wl_proxy_create_wrapper(display)))
{
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(displayOnQueue_), queue_);
    registry_ = wl_display_get_registry(displayOnQueue_);
    wl_registry_add_listener(registry_, &listener, data);
    wl_display_roundtrip_queue(display_, queue_);
}

PrivateRegistry::~PrivateRegistry()
{
    wl_registry_destroy(registry_);
    wl_proxy_wrapper_destroy(displayOnQueue_);
    wl_event_queue_destroy(queue_);
}

void PrivateRegistry::TakeEvents() const
{
    wl_display_dispatch_queue_pending(display_, queue_);
}

} // namespace clipview::wayland

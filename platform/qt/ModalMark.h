// SPDX-License-Identifier: MIT
// Marks a message box modal for GNOME's compositor, which centres a window over its parent only
// when it knows the window for a dialog, and learns that on Wayland only from GTK's shell
// protocol, which Qt does not speak.
#pragma once

class QWindow;
struct wl_display;
struct wl_event_queue;
struct wl_proxy;
struct wl_registry;

namespace clipview::qt {

class ModalMark {
public:
    // The box must be shown and not yet drawn: the compositor places a window when its first
    // picture arrives, and Qt draws only once its event loop runs. Elsewhere than on a compositor
    // that offers GTK's shell, nothing is done.
    explicit ModalMark(QWindow* box);
    ~ModalMark();
    ModalMark(const ModalMark&) = delete;
    ModalMark& operator=(const ModalMark&) = delete;

    // Called by libwayland for each global the compositor offers.
    void OnGlobal(wl_registry* registry, unsigned int name, const char* interface);

private:
    wl_display* display_ = nullptr;
    wl_event_queue* queue_ = nullptr;
    wl_display* displayOnQueue_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_proxy* shell_ = nullptr;
    wl_proxy* gtkSurface_ = nullptr;
};

} // namespace clipview::qt

// SPDX-License-Identifier: MIT
// Marks a message box modal through GTK's shell protocol, where the compositor offers it.
#include "ModalMark.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <cstdint>
#include <cstring>
#include <wayland-client.h>

namespace clipview::qt {
namespace {

// GNOME's compositor centres a toplevel over its parent only when it is a dialog, and on Wayland
// it learns that only from GTK's shell protocol, which Qt 6.4 does not speak. Version 1 of the
// protocol, as much as marking a surface modal takes; libwayland needs every message of an
// interface to read the events that come for it.
const wl_interface* kNoObjects[6] = {};

const wl_message kGtkSurfaceRequests[] = {
    {"set_dbus_properties", "?s?s?s?s?s?s", kNoObjects},
    {"set_modal", "", kNoObjects},
    {"unset_modal", "", kNoObjects},
    {"present", "u", kNoObjects},
};
const wl_message kGtkSurfaceEvents[] = {{"configure", "a", kNoObjects}};
const wl_interface kGtkSurfaceInterface = {"gtk_surface1", 1, 4, kGtkSurfaceRequests, 1, kGtkSurfaceEvents};
constexpr std::uint32_t kSetModal = 1;

const wl_interface* kGetGtkSurfaceObjects[] = {&kGtkSurfaceInterface, &wl_surface_interface};
const wl_interface* kSystemBellObjects[] = {&kGtkSurfaceInterface};
const wl_message kGtkShellRequests[] = {
    {"get_gtk_surface", "no", kGetGtkSurfaceObjects},
    {"set_startup_id", "?s", kNoObjects},
    {"system_bell", "?o", kSystemBellObjects},
};
const wl_message kGtkShellEvents[] = {{"capabilities", "u", kNoObjects}};
const wl_interface kGtkShellInterface = {"gtk_shell1", 1, 3, kGtkShellRequests, 1, kGtkShellEvents};
constexpr std::uint32_t kGetGtkSurface = 0;

// Marks a shown box's surface modal where the compositor offers GTK's shell, and nowhere else.
// Its objects live on a queue of our own that nobody dispatches, so Qt never sees their events.

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t)
{
    static_cast<ModalMark*>(data)->OnGlobal(registry, name, interface);
}

void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {Global, GlobalRemoved};

} // namespace

// Its objects live on a queue of our own that nobody dispatches, so Qt never sees their events.
ModalMark::ModalMark(QWindow* box)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland") || box == nullptr)
        return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    display_ = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", box));
    if (display_ == nullptr || surface == nullptr)
        return;
    queue_ = wl_display_create_queue(display_);
    displayOnQueue_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(displayOnQueue_), queue_);
    registry_ = wl_display_get_registry(displayOnQueue_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    wl_display_roundtrip_queue(display_, queue_);
    if (shell_ == nullptr)
        return;
    gtkSurface_ = wl_proxy_marshal_flags(shell_, kGetGtkSurface, &kGtkSurfaceInterface, 1, 0, nullptr, surface);
    wl_proxy_marshal_flags(gtkSurface_, kSetModal, nullptr, 1, 0);
    wl_display_flush(display_);
}

ModalMark::~ModalMark()
{
    if (gtkSurface_ != nullptr)
        wl_proxy_destroy(gtkSurface_);
    if (shell_ != nullptr)
        wl_proxy_destroy(shell_);
    if (registry_ != nullptr)
        wl_registry_destroy(registry_);
    if (displayOnQueue_ != nullptr)
        wl_proxy_wrapper_destroy(displayOnQueue_);
    if (queue_ != nullptr)
        wl_event_queue_destroy(queue_);
}

void ModalMark::OnGlobal(wl_registry* registry, unsigned int name, const char* interface)
{
    if (std::strcmp(interface, kGtkShellInterface.name) == 0 && shell_ == nullptr)
        shell_ = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kGtkShellInterface, 1));
}

} // namespace clipview::qt

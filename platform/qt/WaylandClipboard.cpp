// SPDX-License-Identifier: MIT
// Finds Qt's Wayland connection through its native interface and follows the selection on it.
#include "WaylandClipboard.h"

#include "Exception.h"
#include "SelectionOffers.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <memory>

namespace clipview::qt {

namespace {

std::unique_ptr<wayland::SelectionOffers> selection;

} // namespace

void StartWaylandSelection()
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = native != nullptr ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
    if (display == nullptr)
        return;
    try {
        selection = std::make_unique<wayland::SelectionOffers>(display);
    } catch (const EClipboardException&) {
        // A compositor without a data device manager or seat: Qt's own reading serves instead,
        // so the clipboard still works, only slower.
    }
}

void StopWaylandSelection()
{
    selection.reset();
}

wayland::SelectionOffers* WaylandSelection()
{
    return selection.get();
}

} // namespace clipview::qt

// SPDX-License-Identifier: MIT
// The theme's busy cursor. On X11 the server animates it. Qt 6.4's Wayland client animates a
// cursor itself, and frees the frame callback that drives the animation while that callback still
// runs: over a long wait the program dies at random. On Wayland the cursor is therefore the
// theme's first frame, held still, which Qt shows as a plain picture with no frame callback.
#include "BusyCursor.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <X11/Xcursor/Xcursor.h>

#include <cmath>
#include <memory>

namespace clipview::qt {
namespace {

// The theme and size Qt's Wayland client takes its cursors from.
QCursor StillBusyCursor()
{
    const QByteArray theme = qEnvironmentVariableIsEmpty("XCURSOR_THEME") ? QByteArray("default")
                                                                           : qgetenv("XCURSOR_THEME");
    bool sizeGiven = false;
    const int named = qEnvironmentVariableIntValue("XCURSOR_SIZE", &sizeGiven);
    const int logical = sizeGiven && named > 0 ? named : 24;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int scale = screen != nullptr ? std::max(1, int(std::ceil(screen->devicePixelRatio()))) : 1;

    std::unique_ptr<XcursorImage, decltype(&XcursorImageDestroy)> frame(nullptr, XcursorImageDestroy);
    for (const char* name : {"wait", "watch"}) {
        if (!frame)
            frame.reset(XcursorLibraryLoadImage(name, theme.constData(), logical * scale));
    }
    // A theme with no busy cursor leaves the arrow, which is never animated.
    if (!frame || frame->width == 0 || frame->height == 0)
        return QCursor(Qt::ArrowCursor);
    // Xcursor's pixels are premultiplied ARGB words, as QImage's; the copy outlives the frame.
    QImage image(reinterpret_cast<const uchar*>(frame->pixels), int(frame->width), int(frame->height),
                 int(frame->width) * 4, QImage::Format_ARGB32_Premultiplied);
    QPixmap pixmap = QPixmap::fromImage(image.copy());
    pixmap.setDevicePixelRatio(scale);
    return QCursor(pixmap, int(frame->xhot) / scale, int(frame->yhot) / scale);
}

} // namespace

BusyCursor::BusyCursor()
{
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        QApplication::setOverrideCursor(StillBusyCursor());
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace clipview::qt

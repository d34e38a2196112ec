// SPDX-License-Identifier: MIT
// Decodes the embedded icon ourselves: handing Qt the file makes it load every image plugin to
// find which reads it, which shows in the program's start-up time.
#include "WindowIcon.h"

#include "Exception.h"
#include "IconDecoder.h"
#include "Resources.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace clipview::qt {

namespace {

QImage ToImage(const PixelBuffer& pixels)
{
    const QImage::Format format = pixels.Format() == PixelFormat::Rgb24    ? QImage::Format_RGB888
                                  : pixels.Format() == PixelFormat::Rgba32 ? QImage::Format_RGBA8888
                                                                           : QImage::Format_ARGB32;
    // The view borrows the pixels; copy() gives the icon memory of its own.
    const QImage view(pixels.RowBytes(0), pixels.Width(), pixels.Height(), qsizetype(pixels.Stride()), format);
    return view.copy();
}

// Watches every event until the first paint, then posts the icon's setting to the message loop,
// so it runs once that frame is out.
class FirstPaintWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(this, SetWindowIconFromResource, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void SetWindowIconFromResource()
{
    const std::optional<std::string> file = ReadResource("MAINICON");
    if (!file)
        return;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file->data()), file->size());
    QIcon icon;
    try {
        for (const PixelBuffer& image : DecodeIcon(bytes))
            icon.addPixmap(QPixmap::fromImage(ToImage(image)));
    } catch (const EInvalidGraphic&) {
        // A damaged icon is our build's fault, not the user's: the windows keep the desktop's
        // default icon rather than interrupt the start with a report.
        return;
    }
    QApplication::setWindowIcon(icon);
}

void SetWindowIconAfterFirstPaint()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstPaintWatcher(application));
}

} // namespace clipview::qt

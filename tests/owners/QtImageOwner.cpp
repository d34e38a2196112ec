// SPDX-License-Identifier: MIT
// qt-image-owner: puts a picture on CLIPBOARD the way a Qt 6 application does (QClipboard::setImage,
// so Qt offers and encodes its own image types), and serves it until killed or until another
// client takes the clipboard.
// Usage: qt-image-owner [--on-click] PICTURE_FILE
// Prints "ready" once it owns the clipboard. With --on-click it takes the clipboard at the first
// mouse press on its small window, as Wayland grants the clipboard only with a real input serial;
// otherwise at start.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

// A plain window that calls back on its first mouse press.
class ClickWindow : public QRasterWindow {
public:
    explicit ClickWindow(std::function<void()> onPress) : m_onPress(std::move(onPress)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A light face, as a toolkit's window has: the tests find the window by it.
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), QColor(0xef, 0xef, 0xef));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (m_onPress) {
            // Once only: a later click must not re-take a clipboard another client has since taken.
            std::exchange(m_onPress, nullptr)();
        }
    }

private:
    std::function<void()> m_onPress;
};

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments().mid(1);
    const bool onClick = args.removeAll(QStringLiteral("--on-click")) > 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: qt-image-owner [--on-click] PICTURE_FILE\n");
        return 2;
    }

    // Test pictures go up to 48 MP with 16-bit channels, past Qt's default reading limit.
    QImageReader::setAllocationLimit(0);
    QImageReader reader(args.front());
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "qt-image-owner: %s\n", qPrintable(reader.errorString()));
        return 1;
    }

    QClipboard* clipboard = QGuiApplication::clipboard();
    bool owned = false;
    // changed() follows our own claim as well as its loss; only losing it ends the run.
    QObject::connect(clipboard, &QClipboard::changed, &app, [&](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && owned && !clipboard->ownsClipboard())
            QGuiApplication::quit();
    });

    auto take = [&] {
        clipboard->setImage(image);
        if (!clipboard->ownsClipboard()) {
            std::fprintf(stderr, "qt-image-owner: could not take the clipboard\n");
            QGuiApplication::exit(1);
            return;
        }
        owned = true;
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    };

    ClickWindow window(take);
    if (onClick) {
        window.setTitle(QStringLiteral("qt-image-owner"));
        window.resize(160, 120);
        window.show();
    } else {
        take();
        if (!owned)
            return 1;
    }
    return QGuiApplication::exec();
}

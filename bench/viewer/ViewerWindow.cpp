// SPDX-License-Identifier: MIT
#include "ViewerWindow.h"

#include "FloorDecode.h"
#include "SelectionReader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <chrono>
#include <cstdio>
#include <exception>

namespace bench {

// The largest rectangle of the picture's proportions that fits the area, placed at its top left
// corner. For 3840 x 2160 in 700 x 497, byWidth is 1512000 and byHeight 1908480, so the width is
// the limit and the height is 1512000 / 3840, rounded down to 393.
QRect FitRect(QSize picture, QSize area)
{
    // Also keeps the divisions below from dividing by zero.
    if (picture.isEmpty())
        return QRect(QPoint(0, 0), area);
    // The two ratios are compared by cross-multiplying, which needs no fractions; 64 bits keep the
    // products from overflowing.
    const qint64 byWidth = qint64(area.width()) * picture.height();
    const qint64 byHeight = qint64(area.height()) * picture.width();
    if (byWidth <= byHeight) // the width is the limit
        return QRect(0, 0, area.width(), int(byWidth / picture.width()));
    return QRect(0, 0, int(byHeight / picture.height()), area.height());
}

ViewerWindow::ViewerWindow(ViewerMode mode, QRgb floorColour)
    : mode_(mode), floorColour_(floorColour)
{
    setWindowTitle("Clipboard");
    resize(700, 497);
    QFont font = this->font();
    font.setPixelSize(27);
    auto* show = new QPushButton("Show pictures", this);
    show->setGeometry(168, 136, 361, 73);
    show->setFont(font);
    auto* clear = new QPushButton("Clear", this);
    clear->setGeometry(168, 272, 361, 73);
    clear->setFont(font);
    connect(show, &QPushButton::clicked, this, [this] { ShowPictures(); });
    connect(clear, &QPushButton::clicked, this, [this] {
        // A null picture makes paintEvent draw nothing, so the repaint leaves only the buttons.
        picture_ = QImage();
        update();
    });
}

// Bare mode takes neither branch, so its picture stays null and it reports none. A floor read that
// throws or finds nothing leaves the earlier picture in place.
void ViewerWindow::ShowPictures()
{
    if (mode_ == ViewerMode::Plain)
        picture_ = QGuiApplication::clipboard()->image();
    else if (mode_ == ViewerMode::Floor)
        try {
            // Exceptions are caught here because this runs from a button's click, and they must
            // not pass through Qt's event loop.
            ReadFloor();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "clipview_bench_viewer: %s\n", error.what());
        }
    if (picture_.isNull())
        std::fprintf(stderr, "clipview_bench_viewer: no picture on the clipboard\n");
    update();
}

// Times its two steps on stderr, for the record; the harness times from outside. Reads the
// picture as whichever type the owner offers and decodes it the least costly way.
void ViewerWindow::ReadFloor()
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    clipview::x11::SelectionReader reader;
    clipview::transfer::TransferLimits limits;
    limits.silence = std::chrono::seconds(5);
    limits.total = std::chrono::seconds(60);
    const std::vector<std::string> offered =
        reader.OfferedAmong({"image/png", "image/jpeg", "image/webp"}, limits);
    if (offered.empty())
        return;
    const auto bytes = reader.Read(offered.front(), limits);
    const auto read = Clock::now();
    if (!bytes)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Qt gives the screen size in logical pixels; the ratio turns it into physical ones, so 1920 x
    // 1080 at ratio 2 asks for a decode that covers 3840 x 2160.
    const FloorPicture decoded =
        DecodeForFloor(offered.front(), *bytes, screen->size() * screen->devicePixelRatio());
    const auto done = Clock::now();
    std::fprintf(stderr, "floor: transfer %.1f ms, decode %.1f ms\n",
                 std::chrono::duration<double, std::milli>(read - start).count(),
                 std::chrono::duration<double, std::milli>(done - read).count());
    // A picture of the size it is drawn at, as if decoded and scaled for free.
    picture_ = QImage(FitRect(decoded.size, size()).size(), QImage::Format_RGB32);
    // Only the decoded picture's size is used; its pixels are dropped and the flat colour stands
    // for them on the screen.
    picture_.fill(floorColour_);
}

void ViewerWindow::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    // The floor's image was made to fit when it was read, so it is drawn unscaled and keeps that
    // size if the window changes. The other branch scales the full picture at each repaint.
    if (mode_ == ViewerMode::Floor)
        painter.drawImage(QPoint(0, 0), picture_);
    else
        painter.drawImage(FitRect(picture_.size(), size()), picture_);
}

} // namespace bench

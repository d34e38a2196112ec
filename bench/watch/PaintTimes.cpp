// SPDX-License-Identifier: MIT
#include "PaintTimes.h"

#include "ImageView.h"
#include "HeldPicture.h"
#include "Pictures.h"
#include "Placement.h"
#include "WindowSystem.h"

#include <QCoreApplication>
#include <QWindow>

#include <memory>
#include <stdexcept>

namespace bench {
namespace {

using clipview::qt::ImageView;

class TimedView : public ImageView {
public:
    using ImageView::ImageView;
    std::vector<double> paints;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const auto start = Clock::now();
        ImageView::paintEvent(event);
        paints.push_back(Milliseconds(Clock::now() - start));
    }
};

// Paints now, not when the event loop comes round, and returns the handler's time.
double PaintNow(TimedView& view)
{
    view.paints.clear();
    view.repaint();
    if (view.paints.size() != 1)
        throw std::runtime_error("the picture area painted " + std::to_string(view.paints.size()) +
                                 " times for one repaint");
    return view.paints.front();
}

} // namespace

PaintTimes TimePaints(const std::string& path, const std::string& mimeType,
                      const std::vector<WindowSize>& sizes)
{
    // Decoded and kept as the program keeps a clipboard's picture: no finer than the screen shows,
    // with the bytes it came from.
    const clipview::qt::ScreenSize screen = clipview::qt::LargestScreen();
    clipview::HeldPicture picture(mimeType, clipview::transfer::Bytes::CopyOf(ReadBytes(path)), screen.width,
                                  screen.height);
    // A child of a window the size of the screen, so each resize is the area's own, at once,
    // with no window manager between.
    QWidget window;
    window.setWindowState(Qt::WindowFullScreen);
    TimedView* view = nullptr;
    bool showing = false;
    view = new TimedView([&] {
        if (!showing)
            return clipview::qt::PlacedPicture{};
        return clipview::qt::PlacedPicture{
            &picture, clipview::PlacePicture(picture.Width(), picture.Height(), view->width(), view->height())};
    });
    view->setParent(&window);
    view->resize(sizes.front().width, sizes.front().height);
    window.show();
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        if (Clock::now() > deadline)
            throw std::runtime_error("the paint timing window never showed");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    PaintTimes times;
    showing = true;
    auto start = Clock::now();
    view->PictureChanged();
    times.newPictureMs = Milliseconds(Clock::now() - start);
    times.firstMs = PaintNow(*view);
    start = Clock::now();
    QCoreApplication::processEvents();
    times.copyMs = Milliseconds(Clock::now() - start);
    for (const WindowSize& size : sizes) {
        view->resize(size.width, size.height);
        times.resizeMs.push_back(PaintNow(*view));
    }
    return times;
}

} // namespace bench

// SPDX-License-Identifier: MIT
#include "CompositorOutput.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace bench {

using namespace std::chrono_literals;

// The window is located once and its origin kept, so every later coordinate holds only while the
// window stays where it was found. The Screen is kept by reference and must outlive this object.
CompositorOutput::CompositorOutput(Screen& screen, int width, int height) : screen_(screen), size_(width, height)
{
    const auto deadline = Clock::now() + 20s;
    std::optional<PlacedWindow> found;
    while (!(found = screen.WindowOfSize(width, height)))
        if (Clock::now() > deadline)
            throw std::runtime_error("no compositor window of " + std::to_string(width) + " x " +
                                     std::to_string(height) + " on the X server");
        else
            std::this_thread::sleep_for(50ms);
    origin_ = QPoint(found->x, found->y);
    // The compositor follows the pointer only from an enter on its window, which never comes
    // when the pointer starts inside it: out, then in, then the keyboard.
    screen.MovePointer(origin_.x() + width, origin_.y() + height);
    // The point just visited is one past the bottom-right pixel, so outside the window; the pause
    // keeps the two moves apart.
    std::this_thread::sleep_for(50ms);
    screen.MovePointer(origin_.x() + width / 2, origin_.y() + height / 2);
    screen.Focus(found->window);
}

QImage CompositorOutput::Shot()
{
    const std::vector<std::uint32_t> pixels = screen_.Pixels(origin_.x(), origin_.y(), size_.width(), size_.height());
    QImage shot(size_, QImage::Format_RGB32);
    // Row y starts at y * width in the flat pixel list: at width 800, row 2 starts at 1600.
    for (int y = 0; y < size_.height(); ++y)
        std::copy_n(pixels.begin() + std::ptrdiff_t(y) * size_.width(), size_.width(),
                    reinterpret_cast<std::uint32_t*>(shot.scanLine(y)));
    return shot;
}

QImage CompositorOutput::WaitForSettled(const std::function<bool(const QImage&)>& condition, Clock::duration limit)
{
    const auto deadline = Clock::now() + limit;
    QImage previous;
    for (;;) {
        QImage shot = Shot();
        // The first shot meets a null previous image, so at least two shots are taken, and the
        // condition is asked only about a repeated one. A picture that keeps changing ends in the
        // null image.
        if (shot == previous && condition(shot))
            return shot;
        if (Clock::now() > deadline)
            return {};
        previous = std::move(shot);
        std::this_thread::sleep_for(50ms);
    }
}

Clock::time_point CompositorOutput::Click(QPoint point)
{
    return screen_.Click(origin_.x() + point.x(), origin_.y() + point.y());
}

void CompositorOutput::Park()
{
    // One less than the size keeps the pointer inside the window: 1279, 719 for a 1280 x 720
    // output.
    screen_.MovePointer(origin_.x() + size_.width() - 1, origin_.y() + size_.height() - 1);
}

std::optional<Clock::time_point> CompositorOutput::WaitForPixel(QPoint point, std::uint32_t colour,
                                                                Clock::time_point deadline, int tolerance)
{
    // The deadline is a point in time, not a duration as in WaitForSettled, so a caller can count
    // it from the time Click returned.
    return screen_.WaitForPixel(origin_.x() + point.x(), origin_.y() + point.y(), colour, deadline, tolerance);
}

} // namespace bench

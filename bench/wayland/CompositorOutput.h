// SPDX-License-Identifier: MIT
// A nested Wayland compositor's output as its X window shows it, one to one: screenshots, clicks
// and pixel waits in output coordinates.
#pragma once

#include "Screen.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <functional>
#include <optional>

namespace bench {

class CompositorOutput {
public:
    // Waits for the compositor's window of this size on the X server, then moves the pointer
    // into it so that the compositor follows it, and gives it the keyboard.
    CompositorOutput(Screen& screen, int width, int height);

    QImage Shot();
    // Screenshots until two in a row agree and satisfy the condition; the last one, or a null
    // image when the limit passed first.
    QImage WaitForSettled(const std::function<bool(const QImage&)>& condition, Clock::duration limit);
    Clock::time_point Click(QPoint point);
    // The output's bottom-right pixel, off every window the programs show.
    void Park();
    std::optional<Clock::time_point> WaitForPixel(QPoint point, std::uint32_t colour, Clock::time_point deadline,
                                                  int tolerance);

private:
    Screen& screen_;
    QSize size_;
    QPoint origin_;
};

} // namespace bench

// SPDX-License-Identifier: MIT
// Finding things on a screenshot of the whole compositor output, where weston, not the test,
// decides where each window goes.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>
#include <vector>

namespace clipview::waylandtest {

// The top-left pixel of the main window's client area, found from the outlines of its two
// buttons; nullopt unless exactly one such pair is on the screen.
std::optional<QPoint> FindClientOrigin(const QImage& shot);

// The smallest rectangle inside the area holding every pixel that matches; empty when none does.
QRect BoundingBox(const QImage& shot, QRect area, const std::function<bool(QRgb)>& matches);

// The smallest rectangle holding every pixel where the two shots differ by more than a
// background's dithering, rectangles left out.
QRect ChangedBox(const QImage& before, const QImage& after, const std::vector<QRect>& excluded);

// Where a new light window shows over a dark desktop: the rows and columns in which more pixels
// turned light than a pointer covers. A compositor's pointer drawn elsewhere, or its desktop
// still fading in, does not count; empty when no such window showed.
QRect NewWindowBox(const QImage& before, const QImage& after);

} // namespace clipview::waylandtest

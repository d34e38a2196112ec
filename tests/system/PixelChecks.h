// SPDX-License-Identifier: MIT
// Assertions about screenshots: areas of one colour, single pixels, and images that agree
// outside some rectangles. Each failure names the first pixel that broke it.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

#include <vector>

namespace clipview::systemtest {

// Every channel within the tolerance.
bool Near(QRgb actual, QColor expected, int tolerance);
std::string Describe(QRgb pixel);

testing::AssertionResult AreaIs(const QImage& image, QRect area, QColor colour, int tolerance = 0);
testing::AssertionResult PixelIs(const QImage& image, QPoint point, QColor colour, int tolerance = 0);
testing::AssertionResult PixelIsNot(const QImage& image, QPoint point, QColor colour, int tolerance = 0);
// Every pixel of the area stands out from the colour.
testing::AssertionResult AreaIsNot(const QImage& image, QRect area, QColor colour, int tolerance = 0);
// The images have one size and the same pixels wherever no excluded rectangle covers them.
// The images agree pixel for pixel inside the area.
testing::AssertionResult SameInside(const QImage& expected, const QImage& actual, QRect area);
testing::AssertionResult SameOutside(const QImage& expected, const QImage& actual, const std::vector<QRect>& excluded);

} // namespace clipview::systemtest

// SPDX-License-Identifier: MIT
// Does a screenshot show a quadrant picture where the placement rule puts it, or in a rectangle
// worked out by hand?
#pragma once

#include "PictureFiles.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include <vector>

namespace clipview::systemtest {

// Samples well inside each quadrant, the picture's last column and row, and the face colour
// just beyond them; points under the excluded rectangles (the buttons) are skipped. The quadrants
// show colours, in kQuadrantColours' order: other ones where the face shows through.
testing::AssertionResult ShowsQuadrants(const QImage& shot, QSize picture, QColor face, int tolerance,
                                        const std::vector<QRect>& excluded,
                                        const std::array<QColor, 4>& colours = kQuadrantColours);
// The area the picture takes in a window of the screenshot's size.
QRect PlacedIn(QSize picture, QSize area);
// The pixels that stand out from the face colour, outside the excluded rectangles, fill out
// exactly this rectangle: where the picture was drawn, as the screen shows it.
testing::AssertionResult PictureBoundsAre(const QImage& shot, QRect expected, QColor face, int tolerance,
                                          const std::vector<QRect>& excluded);

} // namespace clipview::systemtest

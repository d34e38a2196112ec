// SPDX-License-Identifier: MIT
// Assertions about screenshots, reporting the first pixel that does not fit.
#include "PixelChecks.h"

#include <cstdio>
#include <cstdlib>

namespace clipview::systemtest {
namespace {

testing::AssertionResult Outside(const QImage& image, QRect area)
{
    if (image.rect().contains(area))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "area " << area.x() << "," << area.y() << " " << area.width() << "x"
                                       << area.height() << " is not inside the " << image.width() << "x"
                                       << image.height() << " image";
}

} // namespace

bool Near(QRgb actual, QColor expected, int tolerance)
{
    return std::abs(qRed(actual) - expected.red()) <= tolerance
           && std::abs(qGreen(actual) - expected.green()) <= tolerance
           && std::abs(qBlue(actual) - expected.blue()) <= tolerance;
}

std::string Describe(QRgb pixel)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", qRed(pixel), qGreen(pixel), qBlue(pixel));
    return text;
}

testing::AssertionResult AreaIs(const QImage& image, QRect area, QColor colour, int tolerance)
{
    if (!image.rect().contains(area))
        return Outside(image, area);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!Near(image.pixel(x, y), colour, tolerance))
                return testing::AssertionFailure() << "pixel " << x << "," << y << " is " << Describe(image.pixel(x, y))
                                                   << ", expected " << Describe(colour.rgb()) << " in area " << area.x()
                                                   << "," << area.y() << " " << area.width() << "x" << area.height();
    return testing::AssertionSuccess();
}

testing::AssertionResult AreaIsNot(const QImage& image, QRect area, QColor colour, int tolerance)
{
    if (!image.rect().contains(area))
        return Outside(image, area);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Near(image.pixel(x, y), colour, tolerance))
                return testing::AssertionFailure() << "pixel " << x << "," << y << " is " << Describe(image.pixel(x, y))
                                                   << ", which should differ from " << Describe(colour.rgb());
    return testing::AssertionSuccess();
}

testing::AssertionResult PixelIs(const QImage& image, QPoint point, QColor colour, int tolerance)
{
    return AreaIs(image, QRect(point, QSize(1, 1)), colour, tolerance);
}

testing::AssertionResult PixelIsNot(const QImage& image, QPoint point, QColor colour, int tolerance)
{
    return AreaIsNot(image, QRect(point, QSize(1, 1)), colour, tolerance);
}

testing::AssertionResult SameInside(const QImage& expected, const QImage& actual, QRect area)
{
    if (!expected.rect().contains(area))
        return Outside(expected, area);
    if (!actual.rect().contains(area))
        return Outside(actual, area);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (expected.pixel(x, y) != actual.pixel(x, y))
                return testing::AssertionFailure() << "pixel " << x << "," << y << " is " << Describe(actual.pixel(x, y))
                                                   << ", was " << Describe(expected.pixel(x, y));
    return testing::AssertionSuccess();
}

testing::AssertionResult SameOutside(const QImage& expected, const QImage& actual, const std::vector<QRect>& excluded)
{
    if (expected.size() != actual.size())
        return testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << ", expected "
                                           << expected.width() << "x" << expected.height();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            bool skipped = false;
            for (const QRect& area : excluded)
                skipped = skipped || area.contains(x, y);
            if (!skipped && expected.pixel(x, y) != actual.pixel(x, y))
                return testing::AssertionFailure() << "pixel " << x << "," << y << " is " << Describe(actual.pixel(x, y))
                                                   << ", was " << Describe(expected.pixel(x, y));
        }
    return testing::AssertionSuccess();
}

} // namespace clipview::systemtest

// SPDX-License-Identifier: MIT
// Checks a screenshot against the placement rule with a few samples per quadrant and edge, and
// measures the picture's bounding box.
#include "PictureChecks.h"

#include "PictureFiles.h"
#include "PixelChecks.h"
#include "Placement.h"

namespace clipview::systemtest {
namespace {

bool Covered(QPoint point, const std::vector<QRect>& excluded)
{
    for (const QRect& area : excluded)
        if (area.adjusted(-2, -2, 2, 2).contains(point))
            return true;
    return false;
}

} // namespace

QRect PlacedIn(QSize picture, QSize area)
{
    const PlacementRect placed = PlacePicture(picture.width(), picture.height(), area.width(), area.height());
    return {placed.left, placed.top, placed.width, placed.height};
}

testing::AssertionResult PictureBoundsAre(const QImage& shot, QRect expected, QColor face, int tolerance,
                                          const std::vector<QRect>& excluded)
{
    QRect bounds;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!Covered({x, y}, excluded) && !Near(shot.pixel(x, y), face, tolerance))
                bounds |= QRect(x, y, 1, 1);
    if (bounds == expected)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the picture covers " << bounds.x() << "," << bounds.y() << " "
                                       << bounds.width() << "x" << bounds.height() << ", expected " << expected.x()
                                       << "," << expected.y() << " " << expected.width() << "x" << expected.height();
}

testing::AssertionResult ShowsQuadrants(const QImage& shot, QSize picture, QColor face, int tolerance,
                                        const std::vector<QRect>& excluded, const std::array<QColor, 4>& colours)
{
    const QRect placed = PlacedIn(picture, shot.size());
    struct Sample {
        QPoint point;
        QColor colour;
        const char* what;
    };
    std::vector<Sample> samples;
    // Fractions of the picture that stay clear of the quadrant borders, where scaling blends.
    const double fractions[] = {0.04, 0.2, 0.4, 0.6, 0.8, 0.96};
    auto at = [&placed](double fx, double fy) {
        return QPoint(placed.left() + int(fx * placed.width()), placed.top() + int(fy * placed.height()));
    };
    auto quadrant = [&colours](double fx, double fy) { return colours[(fy >= 0.5 ? 2 : 0) + (fx >= 0.5 ? 1 : 0)]; };
    for (double fy : fractions)
        for (double fx : fractions)
            samples.push_back({at(fx, fy), quadrant(fx, fy), "inside the picture"});
    for (double f : fractions) {
        samples.push_back({QPoint(placed.right(), at(0, f).y()), quadrant(1, f), "the picture's last column"});
        samples.push_back({QPoint(at(f, 0).x(), placed.bottom()), quadrant(f, 1), "the picture's last row"});
        if (placed.right() + 1 < shot.width())
            samples.push_back({QPoint(placed.right() + 1, at(0, f).y()), face, "just right of the picture"});
        if (placed.bottom() + 1 < shot.height())
            samples.push_back({QPoint(at(f, 0).x(), placed.bottom() + 1), face, "just below the picture"});
    }
    for (const Sample& sample : samples) {
        if (Covered(sample.point, excluded))
            continue;
        if (testing::AssertionResult result = PixelIs(shot, sample.point, sample.colour, tolerance); !result)
            return result << " (" << sample.what << ", picture " << picture.width() << "x" << picture.height()
                          << " placed at " << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                          << placed.height() << ")";
    }
    return testing::AssertionSuccess();
}

} // namespace clipview::systemtest

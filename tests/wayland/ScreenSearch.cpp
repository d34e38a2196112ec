// SPDX-License-Identifier: MIT
// Searching screenshots for the main window's buttons, a picture's extent and what changed.
#include "ScreenSearch.h"

#include "ClipviewWindow.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace clipview::waylandtest {
namespace {

// The button's outline is one colour along each edge, its rounded corners left out, and the
// colour just outside it is a different one.
bool IsOutline(const QImage& shot, QRect r)
{
    const QRgb line = shot.pixel(r.center().x(), r.top());
    const QRgb around = shot.pixel(r.center().x(), r.top() - 1);
    if (qGray(line) + 30 > qGray(around))
        return false;
    for (int x = r.left() + 3; x <= r.right() - 3; ++x)
        if (shot.pixel(x, r.top()) != line || shot.pixel(x, r.bottom()) != line || shot.pixel(x, r.top() - 1) != around)
            return false;
    for (int y = r.top() + 3; y <= r.bottom() - 3; ++y)
        if (shot.pixel(r.left(), y) != line || shot.pixel(r.right(), y) != line || shot.pixel(r.left() - 1, y) != around)
            return false;
    return true;
}

// Mutter dithers its background gradient anew wherever it repaints: a step or two either way.
constexpr int kDither = 4;

bool SameButForDither(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= kDither && std::abs(qGreen(a) - qGreen(b)) <= kDither &&
           std::abs(qBlue(a) - qBlue(b)) <= kDither;
}

} // namespace

std::optional<QPoint> FindClientOrigin(const QImage& shot)
{
    using systemtest::kClearButton;
    using systemtest::kShowButton;
    const QPoint clearOffset = kClearButton.topLeft() - kShowButton.topLeft();
    std::vector<QPoint> found;
    for (int y = 1; y + clearOffset.y() + kClearButton.height() <= shot.height(); ++y)
        for (int x = 1; x + kShowButton.width() <= shot.width(); ++x) {
            const QRect show(QPoint(x, y), kShowButton.size());
            if (IsOutline(shot, show) && IsOutline(shot, QRect(show.topLeft() + clearOffset, kClearButton.size())))
                found.push_back(show.topLeft() - kShowButton.topLeft());
        }
    if (found.size() != 1)
        return std::nullopt;
    return found.front();
}

QRect BoundingBox(const QImage& shot, QRect area, const std::function<bool(QRgb)>& matches)
{
    QRect box;
    area &= shot.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (matches(shot.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

QRect ChangedBox(const QImage& before, const QImage& after, const std::vector<QRect>& excluded)
{
    QRect box;
    const QRect area = before.rect() & after.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint point(x, y);
            if (SameButForDither(after.pixel(point), before.pixel(point)))
                continue;
            if (std::none_of(excluded.begin(), excluded.end(), [&](QRect r) { return r.contains(point); }))
                box |= QRect(point, QSize(1, 1));
        }
    return box;
}

QRect NewWindowBox(const QImage& before, const QImage& after)
{
    // Wider and taller than any cursor theme's pointer, narrower than the smallest window.
    constexpr int kLargerThanAPointer = 64;
    // Toolkits' window faces, title bars included, are lighter; the desktops here are darker.
    constexpr int kLight = 160;
    const QRect area = before.rect() & after.rect();
    std::vector<int> changedInRow(std::size_t(area.height())), changedInColumn(std::size_t(area.width()));
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb now = after.pixel(x, y);
            if (qGray(now) < kLight || SameButForDither(now, before.pixel(x, y)))
                continue;
            ++changedInRow[std::size_t(y - area.top())];
            ++changedInColumn[std::size_t(x - area.left())];
        }
    const auto span = [](const std::vector<int>& counts) {
        const auto large = [](int count) { return count > kLargerThanAPointer; };
        const auto first = std::find_if(counts.begin(), counts.end(), large);
        const auto last = std::find_if(counts.rbegin(), counts.rend(), large);
        return std::pair(int(first - counts.begin()), int(counts.rend() - last) - 1);
    };
    const auto [top, bottom] = span(changedInRow);
    const auto [left, right] = span(changedInColumn);
    if (top > bottom || left > right)
        return {};
    return QRect(QPoint(area.left() + left, area.top() + top), QPoint(area.left() + right, area.top() + bottom));
}

} // namespace clipview::waylandtest

// SPDX-License-Identifier: MIT
// Drawing the picture area: placed, scaled once per size, copied on repaint.
#include "ImageView.h"

#include "Exception.h"
#include "WindowSystem.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <new>
#include <utility>

namespace clipview::qt {
namespace {

// An image, where Qt would see a plain widget, whose description follows the picture.
class AccessiblePicture : public QAccessibleWidget {
public:
    explicit AccessiblePicture(ImageView* view) : QAccessibleWidget(view, QAccessible::Graphic) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description)
            return static_cast<const ImageView*>(widget())->Description();
        return QAccessibleWidget::text(kind);
    }
};

} // namespace

ImageView::ImageView(std::function<PlacedPicture()> picture) : picture_(std::move(picture))
{
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Picture"));
}

void ImageView::PictureChanged()
{
    // The last view's memory stays for the next one: fresh pages cost more than the scaling.
    scaledIsCurrent_ = false;
    scaler_.reset();
    // The copies every size up to the largest screen needs are made now, in the click's own pass,
    // so that neither the first paint nor a live resize builds anything. The picture is already
    // in place, so short of memory here the first paint tries again and reports as paints do.
    if (const PixelBuffer* pixels = picture_().pixels) {
        try {
            scaler_ = NewScaler(*pixels);
        } catch (const EOutOfMemory&) {
        } catch (const std::bad_alloc&) {
        }
    }
    update();
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

QString ImageView::Description() const
{
    const PixelBuffer* pixels = picture_().pixels;
    if (pixels == nullptr || !isVisible())
        return QStringLiteral("Shows no picture.");
    return QStringLiteral("Shows a picture of %1 by %2 pixels.").arg(pixels->Width()).arg(pixels->Height());
}

QAccessibleInterface* ImageView::NewAccessibleInterface()
{
    return new AccessiblePicture(this);
}

void ImageView::paintEvent(QPaintEvent*)
{
    RunAndCatch([this] { Paint(); });
}

void ImageView::Paint()
{
    const PlacedPicture picture = picture_();
    const PlacementRect& place = picture.place;
    if (picture.pixels == nullptr || place.width <= 0 || place.height <= 0)
        return;

    // Scaled once, straight to device pixels, so a fractional screen scale costs no second
    // resample in the paint engine.
    const qreal ratio = devicePixelRatioF();
    const int deviceWidth = int(std::lround(place.width * ratio));
    const int deviceHeight = int(std::lround(place.height * ratio));
    const PixelBuffer& pixels = ScaledTo(*picture.pixels, deviceWidth, deviceHeight);
    QImage view(reinterpret_cast<const uchar*>(pixels.Data()), pixels.Width(), pixels.Height(),
                qsizetype(pixels.Width()) * 4, QImage::Format_ARGB32_Premultiplied);
    view.setDevicePixelRatio(ratio);
    QPainter painter(this);
    painter.drawImage(QPointF(place.left, place.top), view);
}

const PixelBuffer& ImageView::ScaledTo(const PixelBuffer& picture, int width, int height)
{
    if (scaler_ == nullptr)
        scaler_ = NewScaler(picture);
    if (!scaledIsCurrent_ || scaled_.Width() != width || scaled_.Height() != height) {
        scaledIsCurrent_ = false;
        // Outgrown, the view takes room for the largest screen at once, left untouched until
        // drawn on: each larger size then faults in only the pages it adds, not all of them.
        if (scaled_.Capacity() < std::size_t(width) * std::size_t(height) * 4) {
            const QSize largest = LargestScreen().expandedTo(QSize(width, height));
            scaled_ = PixelBuffer(largest.width(), largest.height());
        }
        scaled_ = scaler_->Scale(width, height, std::move(scaled_));
        scaledIsCurrent_ = true;
    }
    return scaled_;
}

// In device pixels, each side the largest of any screen's: a window almost never outgrows it.
QSize ImageView::LargestScreen()
{
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->size() * screen->devicePixelRatio());
    return largest;
}

std::unique_ptr<PictureScaler> ImageView::NewScaler(const PixelBuffer& picture)
{
    const QSize largest = LargestScreen();
    return std::make_unique<PictureScaler>(picture, largest.width(), largest.height());
}

} // namespace clipview::qt

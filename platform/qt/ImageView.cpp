// SPDX-License-Identifier: MIT
// Drawing the picture area: placed, scaled once per size, copied on repaint.
#include "ImageView.h"

#include "WindowSystem.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <cmath>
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
    scaled_ = PixelBuffer();
    scaler_.reset();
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

// A picture's first size is scaled straight from it; the halved copies are built only once the
// window changes size, since only a live resize repays them, and only as fine as the screen needs.
const PixelBuffer& ImageView::ScaledTo(const PixelBuffer& picture, int width, int height)
{
    if (!scaled_.Empty() && scaled_.Width() == width && scaled_.Height() == height)
        return scaled_;
    if (scaled_.Empty()) {
        scaled_ = ScalePicture(picture, width, height);
        return scaled_;
    }
    if (scaler_ == nullptr) {
        const QSize screenSize = screen()->size() * devicePixelRatioF();
        scaler_ = std::make_unique<PictureScaler>(picture, screenSize.width(), screenSize.height());
    }
    scaled_ = scaler_->Scale(width, height, std::move(scaled_));
    return scaled_;
}

} // namespace clipview::qt

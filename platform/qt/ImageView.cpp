// SPDX-License-Identifier: MIT
// Drawing the picture area: placed, scaled once per size, copied on repaint.
#include "ImageView.h"

#include "../Placement.h"
#include "../TBitmap.h"
#include "../TImage.h"
#include "WindowSystem.h"

#include <QImage>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace clipview::qt {

ImageView::ImageView(TImage& image) : image_(image)
{
    setFocusPolicy(Qt::NoFocus);
}

void ImageView::PictureChanged()
{
    scaled_ = PixelBuffer();
    scaler_.reset();
    update();
}

void ImageView::paintEvent(QPaintEvent*)
{
    Dispatch([this] { Paint(); });
}

void ImageView::Paint()
{
    const auto* bitmap = dynamic_cast<const TBitmap*>(image_.Picture().Graphic());
    if (bitmap == nullptr || bitmap->Empty())
        return;
    const int pictureWidth = bitmap->Width();
    const int pictureHeight = bitmap->Height();
    PlacementRect place{0, 0, pictureWidth, pictureHeight};
    if (image_.Stretch())
        place = image_.Proportional() ? PlacePicture(pictureWidth, pictureHeight, width(), height())
                                      : PlacementRect{0, 0, width(), height()};
    if (place.width <= 0 || place.height <= 0)
        return;

    // Scaled once, straight to device pixels, so a fractional screen scale costs no second
    // resample in the paint engine.
    const qreal ratio = devicePixelRatioF();
    const int deviceWidth = int(std::lround(place.width * ratio));
    const int deviceHeight = int(std::lround(place.height * ratio));
    const PixelBuffer& pixels = ScaledTo(bitmap->Pixels(), deviceWidth, deviceHeight);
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

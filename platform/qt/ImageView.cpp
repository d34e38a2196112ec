#include "ImageView.h"

#include "../Placement.h"
#include "../TBitmap.h"
#include "../TImage.h"
#include "../scaling/PictureScaler.h"
#include "WindowSystem.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace clipview::qt {

ImageView::ImageView(TImage& image) : image_(image)
{
    setFocusPolicy(Qt::NoFocus);
}

void ImageView::PictureChanged()
{
    scaled_ = PixelBuffer();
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
    const PixelBuffer* pixels = ScaledTo(deviceWidth, deviceHeight);
    if (pixels == nullptr)
        return;
    QImage view(reinterpret_cast<const uchar*>(pixels->Data()), pixels->Width(), pixels->Height(),
                qsizetype(pixels->Width()) * 4, QImage::Format_ARGB32_Premultiplied);
    view.setDevicePixelRatio(ratio);
    QPainter painter(this);
    painter.drawImage(QPointF(place.left, place.top), view);
}

const PixelBuffer* ImageView::ScaledTo(int width, int height)
{
    if (scaled_.Empty() || scaled_.Width() != width || scaled_.Height() != height) {
        const auto& bitmap = static_cast<const TBitmap&>(*image_.Picture().Graphic());
        scaled_ = PixelBuffer();
        scaled_ = ScalePicture(bitmap.Pixels(), width, height);
    }
    return &scaled_;
}

} // namespace clipview::qt

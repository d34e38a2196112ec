// SPDX-License-Identifier: MIT
// Drawing the picture area: placed, scaled once per size, copied on repaint.
#include "ImageView.h"

#include "Exception.h"
#include "WindowSystem.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <new>
#include <utility>

namespace clipview::qt {
namespace {

// What is made ahead of need is left for later when memory is short: the paint that needs it
// makes it then, and reports as paints do.
template <typename Make>
void IfMemoryAllows(Make&& make)
{
    try {
        make();
    } catch (const EOutOfMemory&) {
    } catch (const std::bad_alloc&) {
    }
}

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
    // The first view is scaled here, in the click, straight from the picture, so the first paint
    // only copies it. The copy a live resize reads, where the picture was not decoded at the
    // largest screen's fraction, follows once that frame is out: made in the click, its fresh
    // memory cost a cold click up to twice its time. The picture is already in place, so short
    // of memory here the paint tries again and reports as paints do.
    const PlacedPicture picture = picture_();
    copyPending_ = picture.picture != nullptr;
    if (const QSize size = DeviceSize(picture.place); picture.picture != nullptr && !size.isEmpty())
        IfMemoryAllows([&] {
            scaled_ = picture.picture->Scaled(size.width(), size.height(), TakeViewMemory(size));
            scaledIsCurrent_ = true;
        });
    update();
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

QString ImageView::Description() const
{
    const HeldPicture* picture = picture_().picture;
    if (picture == nullptr || !isVisible())
        return QStringLiteral("Shows no picture.");
    return QStringLiteral("Shows a picture of %1 by %2 pixels.").arg(picture->Width()).arg(picture->Height());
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
    const QSize size = DeviceSize(picture.place);
    if (picture.picture == nullptr || size.isEmpty())
        return;

    // Scaled once, straight to device pixels, so a fractional screen scale costs no second
    // resample in the paint engine.
    const PixelBuffer& pixels = ScaledTo(*picture.picture, size.width(), size.height());
    QImage view(reinterpret_cast<const uchar*>(pixels.Data()), pixels.Width(), pixels.Height(),
                qsizetype(pixels.Width()) * 4, QImage::Format_ARGB32_Premultiplied);
    view.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter.drawImage(QPointF(picture.place.left, picture.place.top), view);
    if (copyPending_) {
        copyPending_ = false;
        QTimer::singleShot(0, this, [this] { RunAndCatch([this] { PrepareForResizing(); }); });
    }
}

QSize ImageView::DeviceSize(const PlacementRect& place) const
{
    const qreal ratio = devicePixelRatioF();
    return {int(std::lround(place.width * ratio)), int(std::lround(place.height * ratio))};
}

// Right after the first frame, before a hand can start a resize, the picture makes the copy the
// largest screen needs, so no repaint of a live resize builds anything, and lets its bytes go.
void ImageView::PrepareForResizing()
{
    if (HeldPicture* picture = picture_().picture; picture != nullptr) {
        const ScreenSize largest = LargestScreen();
        IfMemoryAllows([&] { picture->PrepareForResizing(largest.width, largest.height); });
    }
}

const PixelBuffer& ImageView::ScaledTo(HeldPicture& picture, int width, int height)
{
    if (scaledIsCurrent_ && scaled_.Width() == width && scaled_.Height() == height)
        return scaled_;
    const ScreenSize largest = LargestScreen();
    picture.PrepareForResizing(largest.width, largest.height);
    scaled_ = picture.Scaled(width, height, TakeViewMemory(QSize(width, height)));
    scaledIsCurrent_ = true;
    return scaled_;
}

// The view's memory for a view of this size: its own when that holds enough. Outgrown, it takes
// room for the largest screen at once, left untouched until drawn on, so each larger size faults
// in only the pages it adds, not all of them.
PixelBuffer ImageView::TakeViewMemory(QSize size)
{
    scaledIsCurrent_ = false;
    if (scaled_.Capacity() >= std::size_t(size.width()) * std::size_t(size.height()) * 4)
        return std::move(scaled_);
    const ScreenSize screen = LargestScreen();
    const QSize largest = QSize(screen.width, screen.height).expandedTo(size);
    return PixelBuffer(largest.width(), largest.height());
}

} // namespace clipview::qt

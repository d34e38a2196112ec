// SPDX-License-Identifier: MIT
// The widget of a picture area. It keeps the picture scaled to the current device size, so a
// repaint is a plain copy and only a new size or a new picture pays for scaling.
#pragma once

#include "Accessible.h"
#include "ImageWindow.h"
#include "HeldPicture.h"
#include "PixelBuffer.h"

#include <QWidget>

#include <functional>

namespace clipview::qt {

class ImageView : public QWidget, public Accessible {
public:
    explicit ImageView(std::function<PlacedPicture()> picture);
    void PictureChanged();

    // For assistive technology: whether a picture is shown, and its size in pixels.
    QString Description() const;
    QAccessibleInterface* NewAccessibleInterface() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Paint();
    QSize DeviceSize(const PlacementRect& place) const;
    void PrepareForResizing();
    const PixelBuffer& ScaledTo(HeldPicture& picture, int width, int height);
    PixelBuffer TakeViewMemory(QSize size);

    std::function<PlacedPicture()> picture_;
    PixelBuffer scaled_;
    bool scaledIsCurrent_ = false; // scaled_ shows the current picture, not only holds memory
    bool copyPending_ = false;     // the picture's first frame is yet to be followed by its screen's copy
};

} // namespace clipview::qt

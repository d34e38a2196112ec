// SPDX-License-Identifier: MIT
// The window of a TImage. It keeps the picture scaled to the current device size, so a repaint is
// a plain copy and only a new size or a new picture pays for scaling.
#pragma once

#include "../imaging/PixelBuffer.h"
#include "../scaling/PictureScaler.h"

#include <QWidget>

#include <memory>

class TImage;

namespace clipview::qt {

class ImageView : public QWidget {
public:
    explicit ImageView(TImage& image);
    void PictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Paint();
    const PixelBuffer& ScaledTo(const PixelBuffer& picture, int width, int height);

    TImage& image_;
    // Built on the first paint of a picture, so a live resize of a large one reads small copies.
    std::unique_ptr<PictureScaler> scaler_;
    PixelBuffer scaled_;
};

} // namespace clipview::qt

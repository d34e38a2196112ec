// The window of a TImage. It keeps the picture scaled to the current device size, so a repaint is
// a plain copy and only a new size or a new picture pays for scaling.
#pragma once

#include "../imaging/PixelBuffer.h"

#include <QWidget>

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
    const PixelBuffer* ScaledTo(int width, int height);

    TImage& image_;
    PixelBuffer scaled_;
};

} // namespace clipview::qt

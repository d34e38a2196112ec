// SPDX-License-Identifier: MIT
// The window of a picture area.
#include "ImageWindow.h"

#include "ImageView.h"

#include <utility>

namespace clipview::qt {

ImageWindow::ImageWindow(std::function<PlacedPicture()> picture) : ControlWindow(new ImageView(std::move(picture))) {}

void ImageWindow::PictureChanged()
{
    static_cast<ImageView*>(Widget())->PictureChanged();
}

void ImageWindow::Repaint()
{
    Widget()->update();
}

} // namespace clipview::qt

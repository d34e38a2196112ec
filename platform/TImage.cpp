// SPDX-License-Identifier: MIT
// The picture area.
#include "TImage.h"

#include "qt/ImageView.h"

namespace {
// The cast holds because the constructor below gives each TImage an ImageView, which is told of
// picture changes by callback and repainted when a flag changes.
clipview::qt::ImageView& View(const TImage& image)
{
    return *static_cast<clipview::qt::ImageView*>(image.Widget());
}
} // namespace

TImage::TImage(TComponent* owner)
    : TControl(owner, new clipview::qt::ImageView(*this)), picture_([this] { View(*this).PictureChanged(); })
{
}

void TImage::SetStretch(bool value)
{
    stretch_ = value;
    View(*this).update();
}

void TImage::SetProportional(bool value)
{
    proportional_ = value;
    View(*this).update();
}

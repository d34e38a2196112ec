// SPDX-License-Identifier: MIT
// The picture area: places its picture by Stretch and Proportional for its window to draw.
#include "TImage.h"

#include "ImageWindow.h"
#include "Placement.h"
#include "TBitmap.h"

namespace {

// The picture and its place in the area's current size, asked for at each paint.
clipview::qt::PlacedPicture Placed(const TImage& image)
{
    auto* bitmap = dynamic_cast<TBitmap*>(image.Picture().Graphic());
    if (bitmap == nullptr || bitmap->Empty())
        return {};
    clipview::PlacementRect place{0, 0, bitmap->Width(), bitmap->Height()};
    if (image.Stretch())
        place = image.Proportional()
                    ? clipview::PlacePicture(bitmap->Width(), bitmap->Height(), image.Width(), image.Height())
                    : clipview::PlacementRect{0, 0, image.Width(), image.Height()};
    return {&bitmap->Held(), place};
}

} // namespace

TImage::TImage(TComponent* owner)
    : TControl(owner, std::make_unique<clipview::qt::ImageWindow>([this] { return Placed(*this); })),
      picture_([this] { View().PictureChanged(); })
{
}

void TImage::SetStretch(bool value)
{
    stretch_ = value;
    View().Repaint();
}

void TImage::SetProportional(bool value)
{
    proportional_ = value;
    View().Repaint();
}

clipview::qt::ImageWindow& TImage::View() const
{
    return static_cast<clipview::qt::ImageWindow&>(Window());
}

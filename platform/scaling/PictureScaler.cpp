// SPDX-License-Identifier: MIT
// Picks the copy of the picture to scale from and checks what callers ask for.
#include "PictureScaler.h"

#include "Exception.h"
#include "Resampler.h"

#include <algorithm>

namespace clipview {

namespace {

void CheckRequest(bool empty, int width, int height)
{
    if (empty)
        throw EInvalidGraphic("an empty picture cannot be scaled");
    CheckPictureSize(width, height);
}

} // namespace

PixelBuffer ScalePicture(const PixelBuffer& source, int width, int height, PixelBuffer reuse)
{
    CheckRequest(source.Empty(), width, height);
    return Resampler(source, SourceAlpha::Straight, width, height).Run(std::move(reuse));
}

PictureScaler::PictureScaler(PictureCopy& picture, int largestWidth, int largestHeight)
    : picture_(picture), largestLevel_(CoveringLevel(largestWidth, largestHeight))
{
    const bool expected = largestWidth > 0 && largestHeight > 0;
    if (expected && largestLevel_ > 0) {
        pyramid_.emplace(picture_.Pixels(), largestLevel_);
        picture_.ReleasePixels();
    }
}

int PictureScaler::CoveringLevel(int width, int height) const
{
    int level = PicturePyramid::LevelsOf(picture_.Width(), picture_.Height());
    while (level > 0 && ((picture_.Width() >> level) < width || (picture_.Height() >> level) < height))
        --level;
    return level;
}

PixelBuffer PictureScaler::Scale(int width, int height, PixelBuffer reuse)
{
    CheckRequest(picture_.Empty(), width, height);
    const int level = CoveringLevel(width, height);
    if (level == 0)
        return Resampler(picture_.Pixels(), SourceAlpha::Straight, width, height).Run(std::move(reuse));
    if (!pyramid_ || pyramid_->Finest() > level)
        pyramid_.emplace(picture_.Pixels(), std::max(1, std::min(level, largestLevel_)));
    return Resampler(pyramid_->Level(level), SourceAlpha::Premultiplied, width, height).Run(std::move(reuse));
}

} // namespace clipview

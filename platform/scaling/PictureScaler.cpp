// SPDX-License-Identifier: MIT
// Picks the copy of the picture to scale from and checks what callers ask for.
#include "PictureScaler.h"

#include "Exception.h"
#include "Resampler.h"

#include <algorithm>

namespace clipview {

namespace {

void CheckRequest(const PixelBuffer& source, int width, int height)
{
    if (source.Empty())
        throw EInvalidGraphic("an empty picture cannot be scaled");
    CheckPictureSize(width, height);
}

} // namespace

PixelBuffer ScalePicture(const PixelBuffer& source, int width, int height, PixelBuffer reuse)
{
    CheckRequest(source, width, height);
    return Resampler(source, SourceAlpha::Straight, width, height).Run(std::move(reuse));
}

PictureScaler::PictureScaler(const PixelBuffer& source, int largestWidth, int largestHeight)
    : source_(source), largestLevel_(CoveringLevel(largestWidth, largestHeight))
{
    const bool expected = largestWidth > 0 && largestHeight > 0;
    if (expected && largestLevel_ > 0)
        pyramid_.emplace(source_, largestLevel_);
}

int PictureScaler::CoveringLevel(int width, int height) const
{
    int level = PicturePyramid::LevelsOf(source_.Width(), source_.Height());
    while (level > 0 && ((source_.Width() >> level) < width || (source_.Height() >> level) < height))
        --level;
    return level;
}

PixelBuffer PictureScaler::Scale(int width, int height, PixelBuffer reuse)
{
    CheckRequest(source_, width, height);
    const int level = CoveringLevel(width, height);
    if (level == 0)
        return Resampler(source_, SourceAlpha::Straight, width, height).Run(std::move(reuse));
    if (!pyramid_ || pyramid_->Finest() > level)
        pyramid_.emplace(source_, std::max(1, std::min(level, largestLevel_)));
    return Resampler(pyramid_->Level(level), SourceAlpha::Premultiplied, width, height).Run(std::move(reuse));
}

} // namespace clipview

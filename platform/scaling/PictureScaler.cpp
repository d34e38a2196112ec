// SPDX-License-Identifier: MIT
// Picks the copy of the picture to scale from and checks what callers ask for.
#include "PictureScaler.h"

#include "Exception.h"
#include "PictureLevels.h"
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

PixelBuffer ScalePicture(PictureCopy& picture, int width, int height, PixelBuffer reuse)
{
    CheckRequest(picture.Empty(), width, height);
    const int level = clipview::CoveringLevel(picture.Width(), picture.Height(), width, height);
    return ScalePicture(picture.Pixels(level), width, height, std::move(reuse));
}

PictureScaler::PictureScaler(PictureCopy& picture, int largestWidth, int largestHeight)
    : picture_(picture), largestLevel_(CoveringLevel(largestWidth, largestHeight))
{
    const bool expected = largestWidth > 0 && largestHeight > 0;
    if (!expected)
        return;
    // Under twice the largest size, or with sides that do not halve, every view reads the whole
    // picture, so the bytes could only ever decode what is already held.
    if (largestLevel_ == 0) {
        picture_.ReleaseBytes();
        return;
    }
    MakeCopies(largestLevel_);
    if (pyramidBase_ < largestLevel_)
        picture_.ReleasePixels();
}

int PictureScaler::CoveringLevel(int width, int height) const
{
    return clipview::CoveringLevel(picture_.Width(), picture_.Height(), width, height);
}

void PictureScaler::MakeCopies(int finest)
{
    const PixelBuffer& source = picture_.Pixels(finest);
    pyramidBase_ = picture_.HeldLevel();
    finest_ = finest;
    // Where the pixels held are the finest copy themselves, the pyramid makes the coarser ones.
    pyramid_.emplace(source, std::max(1, finest - pyramidBase_));
}

PixelBuffer PictureScaler::Scale(int width, int height, PixelBuffer reuse)
{
    CheckRequest(picture_.Empty(), width, height);
    const int level = CoveringLevel(width, height);
    if (level == 0)
        return Resampler(picture_.Pixels(), SourceAlpha::Straight, width, height).Run(std::move(reuse));
    if (!pyramid_ || finest_ > level)
        MakeCopies(std::max(1, std::min(level, largestLevel_)));
    if (level == pyramidBase_)
        return Resampler(picture_.Pixels(level), SourceAlpha::Straight, width, height).Run(std::move(reuse));
    return Resampler(pyramid_->Level(level - pyramidBase_), SourceAlpha::Premultiplied, width, height)
        .Run(std::move(reuse));
}

} // namespace clipview

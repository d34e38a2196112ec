// SPDX-License-Identifier: MIT
// Picks the copy of the picture to scale from and checks what callers ask for.
#include "PictureScaler.h"

#include "PictureLevels.h"
#include "Halving.h"
#include "ScalePicture.h"

#include <algorithm>

namespace clipview {

PixelBuffer ScalePicture(PictureCopy& picture, int width, int height, PixelBuffer reuse)
{
    const int level = CoveringLevel(picture.Width(), picture.Height(), width, height);
    return ScalePicture(picture.Pixels(level), width, height, std::move(reuse));
}

PictureScaler::PictureScaler(PictureCopy& picture, int largestWidth, int largestHeight)
    : picture_(picture), largestLevel_(CoveringLevel(picture.Width(), picture.Height(), largestWidth, largestHeight))
{
    // Under twice the largest size, or with sides that do not halve, every view reads the whole
    // picture, so the bytes could only ever decode what is already held.
    if (largestLevel_ == 0) {
        picture_.ReleaseBytes();
        return;
    }
    const PixelBuffer& pixels = picture_.Pixels(largestLevel_);
    const int finer = largestLevel_ - picture_.HeldLevel();
    if (finer == 0)
        return;
    copy_ = PicturePyramid(pixels, finer, finer).TakeLevel(finer);
    picture_.ReleasePixels();
}

PixelBuffer PictureScaler::Scale(int width, int height, PixelBuffer reuse)
{
    const int level = CoveringLevel(picture_.Width(), picture_.Height(), width, height);
    if (level >= largestLevel_ && !copy_.Empty())
        return ScalePicture(copy_, width, height, std::move(reuse));
    return ScalePicture(picture_.Pixels(std::min(level, largestLevel_)), width, height, std::move(reuse));
}

} // namespace clipview

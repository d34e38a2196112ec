// Picks the copy of the picture to scale from and checks what callers ask for.
#include "PictureScaler.h"

#include "Exception.h"
#include "Resampler.h"

namespace clipview {

namespace {

void CheckRequest(const PixelBuffer& source, int width, int height)
{
    if (source.Empty())
        throw EInvalidGraphic("an empty picture cannot be scaled");
    CheckPictureSize(width, height);
}

} // namespace

PixelBuffer ScalePicture(const PixelBuffer& source, int width, int height)
{
    CheckRequest(source, width, height);
    return Resampler(source, SourceAlpha::Straight, width, height).Run();
}

PictureScaler::PictureScaler(const PixelBuffer& source) : source_(source), pyramid_(source) {}

PixelBuffer PictureScaler::Scale(int width, int height, PixelBuffer reuse) const
{
    CheckRequest(source_, width, height);
    for (int level = pyramid_.LevelCount(); level >= 1; --level) {
        const PixelBuffer& copy = pyramid_.Level(level);
        if (copy.Width() >= width && copy.Height() >= height)
            return Resampler(copy, SourceAlpha::Premultiplied, width, height).Run(std::move(reuse));
    }
    return Resampler(source_, SourceAlpha::Straight, width, height).Run(std::move(reuse));
}

} // namespace clipview

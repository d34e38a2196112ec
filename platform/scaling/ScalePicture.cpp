// SPDX-License-Identifier: MIT
// Checks what callers ask for before the resampler runs.
#include "ScalePicture.h"

#include "Exception.h"
#include "Resampler.h"
#include "VectorState.h"

#include <utility>

namespace clipview {

PixelBuffer ScalePicture(const PixelBuffer& source, int width, int height, PixelBuffer reuse)
{
    if (source.Empty())
        throw EInvalidGraphic("an empty picture cannot be scaled");
    CheckPictureSize(width, height);
    ClearUpperVectorHalves(); // the window system's code may have left them set
    return Resampler(source, width, height).Run(std::move(reuse));
}

} // namespace clipview

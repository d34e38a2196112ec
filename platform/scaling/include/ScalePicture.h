// SPDX-License-Identifier: MIT
// Scales a picture to the exact size the window draws it at: enlarged axes repeat whole
// pixels, reduced axes average the area each output pixel covers.
#pragma once

#include "PixelBuffer.h"

namespace clipview {

// Scales a picture of any format to exactly width x height pixels, premultiplied, in reuse's
// memory when it is large enough. Throws EInvalidGraphic when the source is empty or the size is
// not a valid picture size.
PixelBuffer ScalePicture(const PixelBuffer& source, int width, int height, PixelBuffer reuse = {});

} // namespace clipview

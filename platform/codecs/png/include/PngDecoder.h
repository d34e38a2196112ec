// SPDX-License-Identifier: MIT
// Decodes PNG data strictly: a damaged, truncated or oversized stream is refused.
#pragma once

#include "PictureLevels.h"

#include <cstdint>
#include <span>

namespace clipview {

// Returns the picture with straight alpha, its format saying how it is stored; throws
// EInvalidGraphic with libpng's reason. Intact 8-bit RGB and RGBA pictures take the fast path
// (whole, in their own R G B or R G B A rows), no finer than covering coverWidth x coverHeight
// needs (whole when no size is given); everything else libpng's, whole, as 0xAARRGGBB words. Image data split over chunks is
// joined within bytes, which are put back as given.
ReducedPicture DecodePng(std::span<std::uint8_t> bytes, int coverWidth, int coverHeight);

} // namespace clipview

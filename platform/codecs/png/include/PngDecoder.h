// SPDX-License-Identifier: MIT
// Decodes PNG data strictly: a damaged, truncated or oversized stream is refused.
#pragma once

#include "PictureLevels.h"

#include <cstdint>
#include <span>

namespace clipview {

// Returns the picture with straight alpha, its format saying how it is stored; throws
// EInvalidGraphic with libpng's reason. Intact pictures take the fast path, no finer than
// covering coverWidth x coverHeight needs (whole when no size is given): whole 8-bit R G B (A)
// ones in their own rows, the rest as 0xAARRGGBB words. libpng decodes anything else, whole, as
// words. Image data split over chunks is joined within bytes, which are put back as given.
ReducedPicture DecodePng(std::span<std::uint8_t> bytes, int coverWidth, int coverHeight);

} // namespace clipview

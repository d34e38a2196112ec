// SPDX-License-Identifier: MIT
// Decodes WebP data strictly: a damaged, truncated or oversized stream is refused.
#pragma once

#include "PictureLevels.h"

#include <cstdint>
#include <span>

namespace clipview {

// How many halvings DecodeWebp scales a picture to: those that still cover coverWidth x
// coverHeight for an opaque picture, 0 for one with alpha or when no size is given.
int WebpScaledLevel(bool hasAlpha, int width, int height, int coverWidth, int coverHeight);
// Returns straight 0xAARRGGBB pixels, an animation's first frame; throws EInvalidGraphic. An opaque
// still picture comes no finer than covering coverWidth x coverHeight needs, at one of its
// halvings; others, and any picture when no size is given, whole (level 0). The bytes are only read.
ReducedPicture DecodeWebp(std::span<std::uint8_t> bytes, int coverWidth, int coverHeight);

} // namespace clipview

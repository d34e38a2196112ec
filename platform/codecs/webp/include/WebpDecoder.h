// SPDX-License-Identifier: MIT
// Decodes WebP data strictly: a damaged, truncated or oversized stream is refused.
#pragma once

#include "PictureLevels.h"
#include "PixelBuffer.h"

#include <cstdint>
#include <span>

namespace clipview {

// Returns straight 0xAARRGGBB pixels, an animation's first frame; throws EInvalidGraphic.
PixelBuffer DecodeWebp(std::span<const std::uint8_t> bytes);
// How many halvings DecodeWebp below scales a picture to: those that still cover coverWidth x
// coverHeight for an opaque picture, 0 for one with alpha or when no size is given.
int WebpScaledLevel(bool hasAlpha, int width, int height, int coverWidth, int coverHeight);
// The same, an opaque still picture no finer than covering coverWidth x coverHeight needs, at one
// of its halvings; others, and any picture when no size is given, whole (level 0).
ReducedPicture DecodeWebp(std::span<const std::uint8_t> bytes, int coverWidth, int coverHeight);

} // namespace clipview

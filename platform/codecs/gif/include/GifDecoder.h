// SPDX-License-Identifier: MIT
// Decodes GIF data strictly: a damaged, truncated or oversized stream is refused.
#pragma once

#include "ReducedPicture.h"

#include <cstdint>
#include <span>

namespace clipview {

// The first frame on its screen, as straight 0xAARRGGBB pixels, always whole (level 0): the cover
// size is not used. Throws EInvalidGraphic naming the cause. The bytes are only read.
ReducedPicture DecodeGif(std::span<std::uint8_t> bytes, int coverWidth, int coverHeight);

} // namespace clipview

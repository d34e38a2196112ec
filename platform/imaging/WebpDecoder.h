// SPDX-License-Identifier: MIT
// Decodes WebP data strictly: a damaged, truncated or oversized stream is refused.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <span>

namespace clipview {

// Returns straight 0xAARRGGBB pixels, an animation's first frame; throws EInvalidGraphic.
PixelBuffer DecodeWebp(std::span<const std::uint8_t> bytes);

} // namespace clipview

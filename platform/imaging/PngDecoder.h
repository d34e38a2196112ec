// Decodes PNG data strictly: a damaged, truncated or oversized stream is refused.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <span>

namespace clipview {

// Returns straight 0xAARRGGBB pixels; throws EInvalidGraphic with libpng's reason.
PixelBuffer DecodePng(std::span<const std::uint8_t> bytes);

} // namespace clipview

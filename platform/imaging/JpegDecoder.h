// SPDX-License-Identifier: MIT
// Decodes JPEG data strictly: a damaged, truncated or oversized stream is refused.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <span>

namespace clipview {

// Returns opaque 0xFFRRGGBB pixels; throws EInvalidGraphic with libjpeg's reason.
PixelBuffer DecodeJpeg(std::span<const std::uint8_t> bytes);

} // namespace clipview

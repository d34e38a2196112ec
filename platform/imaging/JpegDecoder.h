// SPDX-License-Identifier: MIT
// Decodes JPEG data strictly: a damaged, truncated or oversized stream is refused.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <span>

namespace clipview {

// Returns opaque pixels, Rgb24 or (from CMYK) Argb32; throws EInvalidGraphic with libjpeg's reason.
PixelBuffer DecodeJpeg(std::span<const std::uint8_t> bytes);

} // namespace clipview

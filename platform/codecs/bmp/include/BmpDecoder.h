// SPDX-License-Identifier: MIT
// Decodes BMP data strictly: damaged headers, short pixel data and oversized pictures are refused.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <span>

namespace clipview {

// Reads a whole BMP file or a bare DIB. Returns straight 0xAARRGGBB pixels; throws
// EInvalidGraphic naming the fault.
PixelBuffer DecodeBmp(std::span<const std::uint8_t> bytes);

} // namespace clipview

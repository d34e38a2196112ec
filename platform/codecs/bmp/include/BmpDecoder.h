// SPDX-License-Identifier: MIT
// Decodes BMP data strictly: damaged headers, short pixel data and oversized pictures are refused.
#pragma once

#include "ReducedPicture.h"

#include <cstdint>
#include <span>

namespace clipview {

// Reads a whole BMP file or a bare DIB, always whole (level 0): the cover size is not used.
// Returns straight 0xAARRGGBB pixels; throws EInvalidGraphic naming the fault. The bytes are only
// read.
ReducedPicture DecodeBmp(std::span<std::uint8_t> bytes, int coverWidth, int coverHeight);

} // namespace clipview

// SPDX-License-Identifier: MIT
// libpng's decoding of every PNG kind: what the fast path does not read, and what it must match.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <span>

namespace clipview {

// Returns straight 0xAARRGGBB pixels, the picture whole; throws EInvalidGraphic with libpng's
// reason. The fast path must decode every picture it reads to these pixels exactly.
PixelBuffer DecodePngWithLibpng(std::span<const std::uint8_t> bytes);

} // namespace clipview

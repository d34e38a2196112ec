// SPDX-License-Identifier: MIT
// Decodes PNG data strictly: a damaged, truncated or oversized stream is refused.
#pragma once

#include "PictureLevels.h"
#include "PixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace clipview {

// Ancillary chunks (ICC profiles, compressed text) are small in real pictures; the cap keeps a
// hostile chunk length or a zTXt bomb from asking for gigabytes.
inline constexpr std::size_t kMaxPngChunkBytes = 8 * 1024 * 1024;

// Returns straight 0xAARRGGBB pixels; throws EInvalidGraphic with libpng's reason. Intact 8-bit
// RGB and RGBA pictures take the fast path, everything else libpng's.
PixelBuffer DecodePng(std::span<const std::uint8_t> bytes);
// The same, joining split image data within bytes, which it puts back as given.
PixelBuffer DecodePng(std::span<std::uint8_t> bytes);
// The same, no finer than covering coverWidth x coverHeight needs where the fast path reads the
// picture; whole otherwise, and whole when no size is given.
ReducedPicture DecodePng(std::span<std::uint8_t> bytes, int coverWidth, int coverHeight);

// The same decoding with libpng alone, which the fast path must match pixel for pixel.
PixelBuffer DecodePngWithLibpng(std::span<const std::uint8_t> bytes);

} // namespace clipview

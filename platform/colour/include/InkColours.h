// SPDX-License-Identifier: MIT
// A CMYK picture's inks into sRGB through the CMYK profile it carries.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <span>

namespace clipview {

// How a CMYK picture stores its inks: plainly (0 is no ink), or inverted (255 is no ink), as
// Adobe's programs write them.
enum class InkStorage { Plain, Inverted };

// inks holds C M Y K bytes where each 32-bit word's bytes lie. Converts them where they lie into
// opaque 0xAARRGGBB sRGB words through the profile and returns true; returns false, the inks
// untouched, when the profile is no CMYK profile Little CMS can use. Never throws.
bool ConvertInksToSrgb(PixelBuffer& inks, InkStorage storage, std::span<const std::uint8_t> profile);

} // namespace clipview

// SPDX-License-Identifier: MIT
// Shows a picture in the colours it means: its samples converted from the colour space its file
// states into the screen's.
#pragma once

#include "PictureColourSpace.h"
#include "PixelBuffer.h"

#include <cstdint>
#include <span>

namespace clipview {

// Converts the pixels where they lie, in any PixelFormat, alpha kept, from the picture's colour
// space into the screen's profile (sRGB when screenProfile is empty or unusable). Returns
// whether they changed.
// Pixels stay exactly as stored, and no transform is made, for an untagged picture, one that
// states sRGB (an sRGB chunk, a profile whose colorants and curves are sRGB's, PNG's gAMA and
// cHRM with sRGB's values), or one whose profile cannot be used: one Little CMS refuses, one
// for another colour space than RGB, or one stating a size beyond its bytes. Never throws.
bool ConvertToScreenColours(PixelBuffer& pixels, const PictureColourSpace& colourSpace,
                            std::span<const std::uint8_t> screenProfile);

} // namespace clipview

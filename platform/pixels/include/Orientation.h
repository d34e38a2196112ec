// SPDX-License-Identifier: MIT
// How a picture's stored rows stand to the upright picture, as cameras record it, and the turn
// that puts them upright.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>

namespace clipview {

// Each name says what brings the stored picture upright; the values are the ones EXIF and TIFF
// store (tag 274), 1 to 8.
enum class Orientation : std::uint8_t {
    Upright = 1,
    Mirror = 2,                   // left and right swapped
    Rotate180 = 3,
    Flip = 4,                     // top and bottom swapped
    Transpose = 5,                // mirrored across the diagonal from the top-left corner
    Rotate90Clockwise = 6,        // as a camera turned to the right records it
    Transverse = 7,               // mirrored across the diagonal from the top-right corner
    Rotate90CounterClockwise = 8, // as a camera turned to the left records it
};

// Whether the upright picture is the stored one's height wide.
constexpr bool SwapsSides(Orientation orientation)
{
    return orientation >= Orientation::Transpose;
}

// The stored pixels turned upright, in the same format. Upright pixels come back as they are; a
// mirror or a half turn is made within their memory; a quarter turn takes a new picture.
PixelBuffer TurnedUpright(PixelBuffer stored, Orientation orientation);

} // namespace clipview

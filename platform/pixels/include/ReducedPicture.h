// SPDX-License-Identifier: MIT
// What a decoder gives: the picture's pixels, whole or at a fraction of its size.
#pragma once

#include "PixelBuffer.h"

namespace clipview {

// A picture decoded at 1/2^level of its size on each side; level 0 is the whole picture.
struct ReducedPicture {
    PixelBuffer pixels;
    int level = 0;
};

} // namespace clipview

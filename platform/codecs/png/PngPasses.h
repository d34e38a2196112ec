// SPDX-License-Identifier: MIT
// Where the rows of each pass of a PNG's image data land in the picture.
#pragma once

#include "PngLayout.h"

#include <vector>

namespace clipview {

// One pass: its pixels are the picture's at (x0 + i * stepX, y0 + j * stepY), stored as a little
// picture of width x height with filters of its own.
struct PngPass {
    int x0 = 0;
    int y0 = 0;
    int stepX = 1;
    int stepY = 1;
    int width = 0;
    int height = 0;
};

// The passes the image data holds, in order: the picture itself when it is not interlaced,
// else the seven passes of Adam7 that hold any pixel (a pass with none stores no rows at all).
std::vector<PngPass> PngPasses(const PngLayout& layout);

} // namespace clipview

// SPDX-License-Identifier: MIT
// Adam7's seven passes.
#include "PngPasses.h"

namespace clipview {

namespace {

struct Grid {
    int x0, y0, stepX, stepY;
};

// Each pass halves the step of the one two before it, so that pass 7 fills the odd rows.
constexpr Grid kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

int Count(int size, int start, int step)
{
    return size > start ? (size - start + step - 1) / step : 0;
}

} // namespace

std::vector<PngPass> PngPasses(const PngLayout& layout)
{
    if (!layout.interlaced)
        return {PngPass{0, 0, 1, 1, layout.width, layout.height}};
    std::vector<PngPass> passes;
    for (const Grid& grid : kAdam7) {
        const PngPass pass{grid.x0, grid.y0, grid.stepX, grid.stepY, Count(layout.width, grid.x0, grid.stepX),
                           Count(layout.height, grid.y0, grid.stepY)};
        if (pass.width > 0 && pass.height > 0)
            passes.push_back(pass);
    }
    return passes;
}

} // namespace clipview

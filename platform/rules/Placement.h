// SPDX-License-Identifier: MIT
// Where a stretched, proportional picture goes in its area: the rule the picture area paints by.
#pragma once

namespace clipview {

struct PlacementRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PlacementRect&) const = default;
};

// The picture keeps its proportions, fills the area's width or height, and sits at the top-left
// corner. The aspect ratio and every quotient and product are formed with a 64-bit significand,
// so results match to the last pixel where a double would round differently (100 x 700 in
// 700 x 497 gives 70 x 497, not 71 x 497). A picture with no pixels takes the whole area.
PlacementRect PlacePicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

} // namespace clipview

// SPDX-License-Identifier: MIT
// A picture's halved sizes: the screen's copy a view is scaled from, and the fractions of its size a
// decoder can stop at.
#pragma once

#include "ReducedPicture.h"

namespace clipview {

// How many times both sides of a width x height picture halve evenly, within the depth kept.
int HalvingLevels(int width, int height);

// The most halvings that leave a width x height picture at least as large as it is shown fitted
// into coverWidth x coverHeight, proportions kept: the coarsest copy a view of that area can be
// scaled from. 0, the picture itself, where none can or no size is given.
int CoveringLevel(int width, int height, int coverWidth, int coverHeight);

} // namespace clipview

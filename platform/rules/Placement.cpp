// SPDX-License-Identifier: MIT
// The placement rule, in extended precision.
#include "Placement.h"

#include <cfloat>

static_assert(LDBL_MANT_DIG == 64, "the placement rule needs long double with a 64-bit significand");

namespace clipview {
namespace {

int Truncate(long double value)
{
    return static_cast<int>(value);
}

} // namespace

PlacementRect PlacePicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {0, 0, areaWidth, areaHeight};

    // The ratio is formed in extended precision, then narrowed to a double on purpose: the rule we
    // reproduce keeps its ratio in a double, and that rounding decides the last pixel. 1/7 as a
    // double lies just below 1/7, so 100 x 700 in 700 x 497 comes out 70 wide, not 71.
    const double ratio = static_cast<double>(static_cast<long double>(pictureWidth) / pictureHeight);
    const long double r = ratio;
    int width = areaWidth;
    int height = areaHeight;
    if (pictureWidth > pictureHeight) {
        height = Truncate(areaWidth / r);
        if (height > areaHeight) {
            height = areaHeight;
            width = Truncate(areaHeight * r);
        }
    } else {
        width = Truncate(areaHeight * r);
        if (width > areaWidth) {
            width = areaWidth;
            height = Truncate(areaWidth / r);
        }
    }
    return {0, 0, width, height};
}

} // namespace clipview

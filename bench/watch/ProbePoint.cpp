// SPDX-License-Identifier: MIT
#include "ProbePoint.h"

#include "PictureRows.h"
#include "Placement.h"

namespace bench {

// Both offsets are cut to whole pixels and added to the placed picture's corner, so the result is
// already in client coordinates.
ClientPoint ProbePoint(int pictureWidth, int pictureHeight)
{
    const clipview::PlacementRect place =
        clipview::PlacePicture(pictureWidth, pictureHeight, kClientWidth, kClientHeight);
    constexpr double kMiddle = (kProbeFrom + kProbeTo) / 2;
    return {place.left + int(place.width * kMiddle), place.top + int(place.height * kMiddle)};
}

} // namespace bench

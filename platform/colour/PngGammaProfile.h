// SPDX-License-Identifier: MIT
// The colour space PNG's gAMA and cHRM chunks describe together, as a profile.
#pragma once

#include "LcmsHandles.h"
#include "PictureColourSpace.h"

namespace clipview {

// A matrix profile of the stated primaries and white with the stated gamma; null where the
// values are sRGB's own, which the PNG standard asks writers of sRGB pictures to add for
// decoders that know no sRGB chunk, or describe no colour space (a zero, a white or primaries
// that coincide).
ProfileHandle ProfileFromPngGamma(const PngGammaAndChromaticities& stated);

} // namespace clipview

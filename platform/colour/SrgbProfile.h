// SPDX-License-Identifier: MIT
// Tells a profile that means sRGB, whose pictures go to the screen as stored, from one whose
// pictures need converting.
#pragma once

#include <lcms2.h>

namespace clipview {

// Whether the profile is an RGB matrix profile with no tables of its own whose colorants are
// sRGB's and whose three curves give sRGB's within half a level at 8 bits: converting through it
// would give back the pixels as stored, give or take a rounding. Reads a few tags; no transform.
bool MeansSrgb(cmsHPROFILE profile);

} // namespace clipview

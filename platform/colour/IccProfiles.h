// SPDX-License-Identifier: MIT
// ICC profiles from the bytes a picture or a screen carries, checked before Little CMS reads them.
#pragma once

#include "LcmsHandles.h"

#include <cstdint>
#include <span>

namespace clipview {

// Perceptual: the rendering the profile's maker chose for showing its colours, which for a
// CMYK press profile maps the inks' gamut into the screen's gently. For the matrix profiles of
// RGB pictures Little CMS renders it exactly as relative colorimetric.
inline constexpr cmsUInt32Number kRenderingIntent = INTENT_PERCEPTUAL;

// The profile in bytes, or null unless its header states the colour space, a size the bytes
// hold, and a class a picture or a screen may have, and Little CMS reads it.
ProfileHandle OpenProfile(std::span<const std::uint8_t> bytes, cmsColorSpaceSignature colourSpace);

} // namespace clipview

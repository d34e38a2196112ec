// SPDX-License-Identifier: MIT
// Converts CMYK inks to sRGB words in place through Little CMS.
#include "InkColours.h"

#include "IccProfiles.h"
#include "PixelRows.h"

namespace clipview {

bool ConvertInksToSrgb(PixelBuffer& inks, InkStorage storage, std::span<const std::uint8_t> profile)
{
    const ProfileHandle source = OpenProfile(profile, cmsSigCmykData);
    if (!source || !inks.HoldsWords())
        return false;
    const ProfileHandle target(cmsCreate_sRGBProfile());
    if (!target)
        return false;
    // Little CMS's reversed flavour counts 255 as no ink.
    const cmsUInt32Number inkFormat = storage == InkStorage::Inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8;
    const TransformHandle transform(
        cmsCreateTransform(source.get(), inkFormat, target.get(), TYPE_BGRA_8, kRenderingIntent, 0));
    if (!transform)
        return false;
    TransformRows(transform.get(), inks);
    // Alpha is the one byte the transform does not write, and it still holds K.
    for (int y = 0; y < inks.Height(); ++y)
        for (std::uint32_t* pixel = inks.Row(y); pixel != inks.Row(y) + inks.Width(); ++pixel)
            *pixel |= 0xFF000000u;
    return true;
}

} // namespace clipview

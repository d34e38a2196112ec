// SPDX-License-Identifier: MIT
// Decides whether a picture's colours need converting for the screen, and converts them.
#include "ScreenColours.h"

#include "IccProfiles.h"
#include "PixelRows.h"
#include "PngGammaProfile.h"
#include "SrgbProfile.h"

#include <algorithm>
#include <utility>

namespace clipview {

namespace {

// The profile the picture's samples are in; null where they go to the screen as stored.
ProfileHandle PictureProfile(const PictureColourSpace& colourSpace)
{
    // A profile that cannot be used leaves the picture untagged: what else it states is
    // meant for readers that know no profiles.
    if (!colourSpace.iccProfile.empty()) {
        ProfileHandle profile = OpenProfile(colourSpace.iccProfile, cmsSigRgbData);
        return profile && !MeansSrgb(profile.get()) ? std::move(profile) : nullptr;
    }
    if (colourSpace.srgb || !colourSpace.pngGammaAndChromaticities)
        return nullptr;
    return ProfileFromPngGamma(*colourSpace.pngGammaAndChromaticities);
}

// The screen's own profile where it can take converted colours, else sRGB, which is what a
// screen without a profile is taken to show.
ProfileHandle ScreenProfile(std::span<const std::uint8_t> bytes)
{
    ProfileHandle profile = OpenProfile(bytes, cmsSigRgbData);
    if (profile && cmsIsIntentSupported(profile.get(), kRenderingIntent, LCMS_USED_AS_OUTPUT))
        return profile;
    return ProfileHandle(cmsCreate_sRGBProfile());
}

} // namespace

bool ConvertToScreenColours(PixelBuffer& pixels, const PictureColourSpace& colourSpace,
                            std::span<const std::uint8_t> screenProfile)
{
    // The screen's own profile: the samples are already the screen's colours.
    if (!colourSpace.iccProfile.empty() && std::ranges::equal(colourSpace.iccProfile, screenProfile))
        return false;
    const ProfileHandle source = PictureProfile(colourSpace);
    if (!source)
        return false;
    const ProfileHandle target = ScreenProfile(screenProfile);
    if (!target)
        return false;
    const cmsUInt32Number format = LcmsFormat(pixels.Format());
    const TransformHandle transform(
        cmsCreateTransform(source.get(), format, target.get(), format, kRenderingIntent, 0));
    if (!transform)
        return false;
    TransformRows(transform.get(), pixels);
    return true;
}

} // namespace clipview

// SPDX-License-Identifier: MIT
// Compares a profile's colorants and curves with Little CMS's own sRGB profile.
#include "SrgbProfile.h"

#include "LcmsHandles.h"

#include <cmath>

namespace clipview {

namespace {

// sRGB profiles from different makers differ in the last digits of their colorants, from
// rounding and from how each adapted them to D50; a difference this small moves no colour by a
// whole level.
constexpr double kColorantTolerance = 0.002;
// Half a level at 8 bits, in the curves' 0..1.
constexpr double kCurveTolerance = 0.5 / 255;
constexpr int kCurveSamples = 256;

// Where Little CMS finds tables that it would use before the matrix.
constexpr cmsTagSignature kTableTags[] = {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag,
                                          cmsSigDToB0Tag, cmsSigDToB1Tag, cmsSigDToB2Tag};
constexpr cmsTagSignature kColorantTags[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
constexpr cmsTagSignature kCurveTags[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};

bool HasTables(cmsHPROFILE profile)
{
    for (const cmsTagSignature tag : kTableTags)
        if (cmsIsTag(profile, tag))
            return true;
    return false;
}

bool SameColorants(cmsHPROFILE profile, cmsHPROFILE srgb)
{
    for (const cmsTagSignature tag : kColorantTags) {
        const auto* ours = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tag));
        const auto* theirs = static_cast<const cmsCIEXYZ*>(cmsReadTag(srgb, tag));
        if (ours == nullptr || theirs == nullptr || !(std::abs(ours->X - theirs->X) <= kColorantTolerance)
            || !(std::abs(ours->Y - theirs->Y) <= kColorantTolerance)
            || !(std::abs(ours->Z - theirs->Z) <= kColorantTolerance))
            return false;
    }
    return true;
}

// Each curve followed by sRGB's undone gives back every level where the curve is sRGB's.
bool SameCurves(cmsHPROFILE profile, cmsHPROFILE srgb)
{
    const auto* srgbCurve = static_cast<const cmsToneCurve*>(cmsReadTag(srgb, cmsSigRedTRCTag));
    const ToneCurveHandle undo(srgbCurve ? cmsReverseToneCurve(srgbCurve) : nullptr);
    if (!undo)
        return false;
    for (const cmsTagSignature tag : kCurveTags) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tag));
        if (curve == nullptr)
            return false;
        for (int i = 0; i < kCurveSamples; ++i) {
            const float level = float(i) / (kCurveSamples - 1);
            const float back = cmsEvalToneCurveFloat(undo.get(), cmsEvalToneCurveFloat(curve, level));
            if (!(std::abs(back - level) <= kCurveTolerance))
                return false;
        }
    }
    return true;
}

} // namespace

bool MeansSrgb(cmsHPROFILE profile)
{
    if (cmsGetColorSpace(profile) != cmsSigRgbData || !cmsIsMatrixShaper(profile) || HasTables(profile))
        return false;
    const ProfileHandle srgb(cmsCreate_sRGBProfile());
    return srgb && SameColorants(profile, srgb.get()) && SameCurves(profile, srgb.get());
}

} // namespace clipview

// SPDX-License-Identifier: MIT
// Builds a matrix profile from PNG's gAMA and cHRM with Little CMS.
#include "PngGammaProfile.h"

#include <array>
#include <cstdint>

namespace clipview {

namespace {

// PNG stores each value times 100000.
constexpr double kUnit = 100000.0;
// The values the PNG standard gives for an sRGB picture: 1/2.2 and sRGB's primaries and white.
constexpr PngGammaAndChromaticities kSrgbValues{45455, 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000};
// Writers round, and some state 1/2.2 as 45454 or 45000; within these the picture means sRGB.
constexpr std::uint32_t kGammaTolerance = 500;
constexpr std::uint32_t kChromaticityTolerance = 1000;

std::array<std::uint32_t, 8> Chromaticities(const PngGammaAndChromaticities& stated)
{
    return {stated.whiteX, stated.whiteY, stated.redX, stated.redY,
            stated.greenX, stated.greenY, stated.blueX, stated.blueY};
}

bool Near(std::uint32_t value, std::uint32_t target, std::uint32_t tolerance)
{
    return (value > target ? value - target : target - value) <= tolerance;
}

bool StatesSrgb(const PngGammaAndChromaticities& stated)
{
    if (!Near(stated.gamma, kSrgbValues.gamma, kGammaTolerance))
        return false;
    const std::array<std::uint32_t, 8> ours = Chromaticities(stated), srgb = Chromaticities(kSrgbValues);
    for (std::size_t i = 0; i < ours.size(); ++i)
        if (!Near(ours[i], srgb[i], kChromaticityTolerance))
            return false;
    return true;
}

// Every chromaticity a fraction within (0, 1], as a zero y would divide by zero, and a gamma
// whose curve is no steeper than an exponent of ten either way.
bool InRange(const PngGammaAndChromaticities& stated)
{
    if (stated.gamma < kUnit / 10 || stated.gamma > kUnit * 10)
        return false;
    for (const std::uint32_t value : Chromaticities(stated))
        if (value == 0 || value > kUnit)
            return false;
    return true;
}

} // namespace

ProfileHandle ProfileFromPngGamma(const PngGammaAndChromaticities& stated)
{
    if (StatesSrgb(stated) || !InRange(stated))
        return nullptr;
    const cmsCIExyY white{stated.whiteX / kUnit, stated.whiteY / kUnit, 1.0};
    const cmsCIExyYTRIPLE primaries{{stated.redX / kUnit, stated.redY / kUnit, 1.0},
                                    {stated.greenX / kUnit, stated.greenY / kUnit, 1.0},
                                    {stated.blueX / kUnit, stated.blueY / kUnit, 1.0}};
    // gAMA states the exponent that encoded the samples; decoding raises them to its inverse.
    const ToneCurveHandle curve(cmsBuildGamma(nullptr, kUnit / stated.gamma));
    if (!curve)
        return nullptr;
    cmsToneCurve* const curves[3] = {curve.get(), curve.get(), curve.get()};
    // Little CMS refuses primaries whose matrix has no inverse.
    return ProfileHandle(cmsCreateRGBProfile(&white, &primaries, curves));
}

} // namespace clipview

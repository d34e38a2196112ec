// SPDX-License-Identifier: MIT
// Builds and reads the colour tests' profiles, and converts single colours with Little CMS.
#include "TestProfiles.h"

#include "LcmsHandles.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace clipview::colourtest {
namespace {

Profile Saved(const ProfileHandle& profile)
{
    if (!profile)
        throw std::runtime_error("Little CMS made no profile");
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile.get(), nullptr, &size);
    Profile bytes(size);
    if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size))
        throw std::runtime_error("Little CMS could not write the profile");
    return bytes;
}

ProfileHandle Opened(const Profile& bytes)
{
    ProfileHandle profile(bytes.empty() ? cmsCreate_sRGBProfile()
                                        : cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size())));
    if (!profile)
        throw std::runtime_error("Little CMS refused a test profile");
    return profile;
}

ProfileHandle MatrixProfile(const cmsCIExyY& white, const cmsCIExyYTRIPLE& primaries, double gamma)
{
    const ToneCurveHandle curve(cmsBuildGamma(nullptr, gamma));
    cmsToneCurve* const curves[3] = {curve.get(), curve.get(), curve.get()};
    return ProfileHandle(cmsCreateRGBProfile(&white, &primaries, curves));
}

int Rounded(double value)
{
    return int(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// The table of the swapped-inks profile: the plain formula's light, with each ink's opposite
// channel moved to the next, then as Lab.
cmsInt32Number SampleSwappedInks(const cmsUInt16Number in[], cmsUInt16Number out[], void* toLab)
{
    const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
    const double rgb[3] = {(1 - m) * (1 - k), (1 - y) * (1 - k), (1 - c) * (1 - k)};
    cmsCIELab lab;
    cmsDoTransform(toLab, rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    return TRUE;
}

} // namespace

Profile AdobeRgbMatrixProfile()
{
    return Saved(MatrixProfile({0.3127, 0.3290, 1.0}, {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}},
                               563.0 / 256));
}

Profile LcmsSrgbProfile()
{
    return Saved(ProfileHandle(cmsCreate_sRGBProfile()));
}

Profile GreyProfile()
{
    const ToneCurveHandle curve(cmsBuildGamma(nullptr, 2.2));
    return Saved(ProfileHandle(cmsCreateGrayProfile(cmsD50_xyY(), curve.get())));
}

Profile SwappedInksProfile()
{
    ProfileHandle profile(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(profile.get(), 4.3);
    cmsSetDeviceClass(profile.get(), cmsSigOutputClass);
    cmsSetColorSpace(profile.get(), cmsSigCmykData);
    cmsSetPCS(profile.get(), cmsSigLabData);
    const ProfileHandle srgb(cmsCreate_sRGBProfile());
    const ProfileHandle lab(cmsCreateLab4Profile(nullptr));
    const TransformHandle toLab(
        cmsCreateTransform(srgb.get(), TYPE_RGB_DBL, lab.get(), TYPE_Lab_DBL, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE));
    std::unique_ptr<cmsPipeline, void (*)(cmsPipeline*)> table(cmsPipelineAlloc(nullptr, 4, 3), cmsPipelineFree);
    cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    cmsStageSampleCLut16bit(grid, SampleSwappedInks, toLab.get(), 0);
    // Tables are written with curves before and after the grid; these change nothing.
    cmsPipelineInsertStage(table.get(), cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    cmsPipelineInsertStage(table.get(), cmsAT_END, grid);
    cmsPipelineInsertStage(table.get(), cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsWriteTag(profile.get(), cmsSigAToB0Tag, table.get());
    cmsWriteTag(profile.get(), cmsSigMediaWhitePointTag, cmsD50_XYZ());
    return Saved(profile);
}

Profile ColordProfile(const std::string& name)
{
    const std::string path = "/usr/share/color/icc/colord/" + name + ".icc";
    std::ifstream in(path, std::ios::binary);
    Profile bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty())
        throw std::runtime_error("cannot read " + path + " (colord-data)");
    return bytes;
}

Profile CutShort(const Profile& profile, std::size_t keptBytes)
{
    return Profile(profile.begin(), profile.begin() + std::ptrdiff_t(std::min(keptBytes, profile.size())));
}

Rgb Converted(const Profile& picture, const Profile& screen, Rgb colour)
{
    const ProfileHandle from = Opened(picture), to = Opened(screen);
    const TransformHandle transform(
        cmsCreateTransform(from.get(), TYPE_RGB_DBL, to.get(), TYPE_RGB_DBL, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE));
    if (!transform)
        throw std::runtime_error("Little CMS made no reference transform");
    const double in[3] = {colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0};
    double out[3];
    cmsDoTransform(transform.get(), in, out, 1);
    return {Rounded(out[0]), Rounded(out[1]), Rounded(out[2])};
}

Profile GammaProfile(double gamma, const std::array<double, 8>& c)
{
    return Saved(MatrixProfile({c[0], c[1], 1.0}, {{c[2], c[3], 1.0}, {c[4], c[5], 1.0}, {c[6], c[7], 1.0}}, 1 / gamma));
}

Rgb InksConverted(const Profile& profile, std::array<int, 4> inks)
{
    const ProfileHandle from = Opened(profile), to = Opened({});
    const TransformHandle transform(
        cmsCreateTransform(from.get(), TYPE_CMYK_DBL, to.get(), TYPE_RGB_DBL, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE));
    if (!transform)
        throw std::runtime_error("Little CMS made no reference transform");
    // Little CMS counts CMYK in doubles as percentages.
    const double in[4] = {inks[0] / 2.55, inks[1] / 2.55, inks[2] / 2.55, inks[3] / 2.55};
    double out[3];
    cmsDoTransform(transform.get(), in, out, 1);
    return {Rounded(out[0]), Rounded(out[1]), Rounded(out[2])};
}

} // namespace clipview::colourtest

// SPDX-License-Identifier: MIT
// ICC profiles for colour tests, built with Little CMS or read from colord's set, and Little
// CMS's own conversion of single colours to check the program's against.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace clipview::colourtest {

using Profile = std::vector<std::uint8_t>;
using Rgb = std::array<int, 3>;

// Adobe RGB (1998)'s primaries, white and gamma as a matrix profile, as Little CMS writes it.
Profile AdobeRgbMatrixProfile();
// Little CMS's own sRGB.
Profile LcmsSrgbProfile();
// A grey profile with a 2.2 curve.
Profile GreyProfile();
// A CMYK printer profile whose table shows each ink as its opposite light (cyan as red, magenta
// as green, yellow as blue), so a picture converted through it looks nothing like one converted
// by the plain formula.
Profile SwappedInksProfile();
// One of colord's profiles by file name without ".icc" (AdobeRGB1998, ProPhotoRGB, sRGB,
// SwappedRedAndGreen...); throws when it cannot be read.
Profile ColordProfile(const std::string& name);
// The first bytes of a profile, its stated size left as it was.
Profile CutShort(const Profile& profile, std::size_t keptBytes);

// Little CMS converting one colour in double precision, perceptual, from the picture's profile
// into the screen's (sRGB when empty), rounded to 8 bits.
Rgb Converted(const Profile& picture, const Profile& screen, Rgb colour);
// PNG's gAMA and cHRM as a matrix profile, as the reference for pictures that state them.
Profile GammaProfile(double gamma, const std::array<double, 8>& chromaticities);
// CMYK (0 is no ink) through the profile into sRGB, in double precision, rounded.
Rgb InksConverted(const Profile& profile, std::array<int, 4> inks);

} // namespace clipview::colourtest

// SPDX-License-Identifier: MIT
// What a picture's file says its samples' colours mean, as its container stores it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace clipview {

// PNG's gAMA and cHRM chunks, found together, each value as stored: 100000 times the number.
struct PngGammaAndChromaticities {
    std::uint32_t gamma = 0; // the encoding exponent: 45455 for 1/2.2
    std::uint32_t whiteX = 0, whiteY = 0;
    std::uint32_t redX = 0, redY = 0;
    std::uint32_t greenX = 0, greenY = 0;
    std::uint32_t blueX = 0, blueY = 0;
};

// Read in this order, the first one present deciding: an embedded ICC profile, sRGB stated
// outright (PNG's sRGB chunk), PNG's gAMA and cHRM together. None of them: the picture is untagged.
struct PictureColourSpace {
    std::vector<std::uint8_t> iccProfile; // as embedded, not checked; empty when none
    bool srgb = false;
    std::optional<PngGammaAndChromaticities> pngGammaAndChromaticities;
};

} // namespace clipview

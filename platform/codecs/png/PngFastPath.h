// SPDX-License-Identifier: MIT
// Decodes intact PNGs of every colour type, depth and interlacing several times faster than
// libpng, whose zlib inflates in small steps and whose transformations touch each row again.
#pragma once

#include "PictureLevels.h"

#include <cstdint>
#include <optional>
#include <span>

namespace clipview {

// The picture, exactly as libpng decodes it, when the data is wholly intact and takes no rule
// of libpng's own (a palette in a truecolour picture, a transparency libpng drops); nothing otherwise, so that libpng judges and names the fault. Throws EInvalidGraphic,
// as libpng's path does, for an intact picture over the size limits. No finer than covering
// coverWidth x coverHeight needs: a picture that halves to that size is reduced row by row as it
// decodes, and never held whole. Image data split over chunks is joined within bytes themselves
// rather than in a copy, and the bytes are put back as given before it returns.
std::optional<ReducedPicture> DecodePngFast(std::span<std::uint8_t> bytes, int coverWidth, int coverHeight);

} // namespace clipview

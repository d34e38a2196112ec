// SPDX-License-Identifier: MIT
// Decodes JPEG data strictly: a damaged, truncated or oversized stream is refused.
#pragma once

#include "PictureLevels.h"

#include <cstdint>
#include <span>

namespace clipview {

// How many halvings DecodeJpeg stops at for a width x height picture: the most of the three
// the inverse DCT offers that still cover coverWidth x coverHeight; 0 when no size is given.
int JpegDctLevel(int width, int height, int coverWidth, int coverHeight);

// Returns opaque pixels, Rgb24 or (from CMYK) Argb32; throws EInvalidGraphic with libjpeg's reason.
// CMYK inks become sRGB through the picture's own CMYK profile where Little CMS can use it, else
// by the plain formula.
// Stops in the inverse DCT at a half, a quarter or an eighth of each side where that still covers
// coverWidth x coverHeight and the sides divide evenly: several times faster, and every byte of
// the stream is still checked. The size limits apply to the whole picture. The bytes are only read.
ReducedPicture DecodeJpeg(std::span<std::uint8_t> bytes, int coverWidth, int coverHeight);

} // namespace clipview

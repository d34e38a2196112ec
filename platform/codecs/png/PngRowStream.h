// SPDX-License-Identifier: MIT
// Reads an intact PNG of any colour type, depth and interlacing row by row as its image data
// inflates, holding two stored rows rather than the whole picture, and reduces it to a fraction
// of its size on the way: a picture several times larger than any screen never takes its whole
// size in memory.
#pragma once

#include "PictureLevels.h"
#include "PngLayout.h"

#include <cstdint>
#include <optional>

namespace clipview {

// The picture at 1/2^level of each side, each pixel the rounded average of the block it stands
// for in libpng's decode, as 0xAARRGGBB words: straight, or marked premultiplied where every
// pixel is opaque, which is the same. level is at least 1 and within HalvingLevels. Nothing when
// the data is not wholly intact, so that the whole decode judges and names the fault.
std::optional<ReducedPicture> DecodePngReduced(const PngLayout& layout, int level);

// The whole picture as libpng decodes it, straight 0xAARRGGBB words, for the encodings whose rows
// are not already R G B (A) samples. Nothing when the data is not wholly intact.
std::optional<PixelBuffer> DecodePngRows(const PngLayout& layout);

} // namespace clipview

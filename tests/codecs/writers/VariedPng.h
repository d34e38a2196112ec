// SPDX-License-Identifier: MIT
// A PNG as real pictures are written: large, with ramps, textures and noise in bands, so that
// libpng's encoder picks every filter type, and its image data split over many chunks.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

// An 8-bit RGB or RGBA picture (PNG colour type 2 or 6); RGBA has opaque, clear and partly
// clear parts. The image data is split in uneven chunks: one byte, none, small ones, and ones
// larger than 64 KB.
std::vector<std::uint8_t> WriteVariedPng(int width, int height, int colourType);

// The filter types the rows of an 8-bit RGB or RGBA PNG name.
std::set<int> PngFilterTypes(const std::vector<std::uint8_t>& png);

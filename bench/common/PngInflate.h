// SPDX-License-Identifier: MIT
// The least work any PNG reader does: gather the IDAT chunks and inflate them in one call.
// No unfiltering and no pixel conversion, so it is a floor, not a decoder.
#pragma once

#include "HugeBlock.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace bench {

// A little picture the image data stores with filters of its own: the whole picture, or one of
// the seven passes of an interlaced one.
struct PngPassSize {
    int width = 0;
    int height = 0;
};

struct InflatedPng {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<PngPassSize> passes; // in stored order; a pass without pixels stores nothing
    HugeBlock rows; // the filtered rows of every pass, each with its filter byte

    // The bytes of one stored row of this many pixels, its filter byte left out.
    std::size_t RowBytes(int pixels) const { return (std::size_t(pixels) * std::size_t(bitsPerPixel) + 7) / 8; }
};

// Throws std::runtime_error on anything that is not a PNG with a header and image data.
InflatedPng InflatePng(std::span<const std::uint8_t> png);

} // namespace bench

// SPDX-License-Identifier: MIT
// Where a BMP's pixels are and how to read them, taken from its headers and checked against
// the size of the data before anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace clipview {

struct BmpLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    // Where each channel sits in a pixel of 16, 24 or 32 bits; a zero alpha mask means opaque.
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::uint32_t alphaMask = 0;
    // Colours 0xFFRRGGBB of a picture of 1, 4 or 8 bits.
    std::vector<std::uint32_t> palette;
    std::size_t pixelOffset = 0;
    std::size_t rowStride = 0;
};

// Reads a whole file ("BM" first) or a bare DIB that starts with its info header. Throws
// EInvalidGraphic when a header is unknown, damaged or points outside the data, when the
// picture is over the size limits, or when its pixel rows are not all present.
BmpLayout ReadBmpLayout(std::span<const std::uint8_t> bytes);

} // namespace clipview

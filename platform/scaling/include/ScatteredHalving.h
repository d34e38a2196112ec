// SPDX-License-Identifier: MIT
// Halving a picture whose pixels arrive in any order, as an interlaced picture's passes bring
// them: each pixel is added into the block it lands in, so the picture is never held whole.
#pragma once

#include "PixelBuffer.h"
#include "RowSource.h"

#include <cstdint>
#include <vector>

namespace clipview {

class ScatteredHalving {
public:
    // A width x height picture at 1/2^level of each side; level is at least 1 and within
    // HalvingLevels of the size.
    ScatteredHalving(int width, int height, int level);

    // Adds the count pixels of row y that stand at x0, x0 + step, x0 + 2 step and on.
    void AddRow(int y, int x0, int step, const std::uint32_t* words, int count, SourceAlpha alpha);

    // Once every pixel is added: the copy HalvedCopy makes of the same picture, premultiplied,
    // each pixel the rounded average of its block.
    PixelBuffer Averages() const;

private:
    template <typename Sum>
    void Add(std::vector<Sum>& sums, int y, int x0, int step, const std::uint32_t* words, int count);

    int width_;
    int height_;
    int level_;
    // Four channel sums (b, g, r, a) a block: 16 bits hold blocks of up to 16 x 16 pixels, which
    // halves the memory of the copies a screen needs; deeper levels sum in 32 bits.
    std::vector<std::uint16_t> narrowSums_;
    std::vector<std::uint32_t> wideSums_;
    std::vector<std::uint32_t> premultiplied_;
};

} // namespace clipview

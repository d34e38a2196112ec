// SPDX-License-Identifier: MIT
// Halved premultiplied copies of one picture, built once so that repeated reductions of a big
// picture read a small copy instead of the whole picture.
#pragma once

#include "RowSource.h"
#include "PixelBuffer.h"

#include <climits>
#include <utility>
#include <vector>

namespace clipview {

class PicturePyramid {
public:
    // Builds the copies at 1/2^finest, 1/2^(finest+1), ... of a straight-alpha source, down to
    // 1/2^coarsest or as many halvings as its size has; the finer ones stay empty, since each
    // costs four times the next.
    // Each pixel is the rounded average of the 2^k x 2^k source block it stands for.
    explicit PicturePyramid(const PixelBuffer& source, int finest = 1, int coarsest = INT_MAX);
    // The copies from 1/2^finest to 1/2^coarsest only, reading each row of the source once, in order.
    PicturePyramid(RowSource& source, int finest, int coarsest);

    int LevelCount() const { return static_cast<int>(levels_.size()); }
    int Finest() const { return finest_; }
    // Level 1 is the half-size copy, LevelCount() the smallest; empty below Finest().
    const PixelBuffer& Level(int level) const { return levels_[level - 1]; }
    // Hands one copy over, leaving its place empty.
    PixelBuffer TakeLevel(int level) { return std::move(levels_[level - 1]); }

private:
    struct Stage;
    void Build(RowSource& source, int coarsest);
    void AddRow(std::vector<Stage>& stages, int level, const std::vector<std::uint32_t>& lower);
    void Complete(std::vector<Stage>& stages, int level);

    int finest_;
    std::vector<PixelBuffer> levels_;
};

} // namespace clipview

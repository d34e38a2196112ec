// Halved premultiplied copies of one picture, built once so that repeated reductions of a big
// picture read a small copy instead of the whole picture.
#pragma once

#include "PixelBuffer.h"

#include <vector>

namespace clipview {

class PicturePyramid {
public:
    // Builds copies at 1/2, 1/4, ... of a straight-alpha source, for as long as both sides halve
    // evenly. Each pixel is the rounded average of the 2^k x 2^k source block it stands for.
    explicit PicturePyramid(const PixelBuffer& source);

    int LevelCount() const { return static_cast<int>(levels_.size()); }
    // Level 1 is the half-size copy, LevelCount() the smallest.
    const PixelBuffer& Level(int level) const { return levels_[level - 1]; }

private:
    struct Stage;
    void AddRows(std::vector<Stage>& stages, int level, const std::vector<std::uint32_t>& lower, int rowCount);

    std::vector<PixelBuffer> levels_;
};

} // namespace clipview

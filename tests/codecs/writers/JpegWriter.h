// SPDX-License-Identifier: MIT
// Writes JPEG fixtures with libjpeg at full quality and without chroma subsampling.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct JpegFixture {
    enum class Kind { Gray, Rgb, AdobeCmyk, PlainCmyk, Ycck };
    int width = 0;
    int height = 0;
    Kind kind = Kind::Rgb;
    bool progressive = false;
    // Fills one row of samples: 1 a pixel for Gray, 3 for Rgb, 4 (C, M, Y, K as stored) otherwise.
    std::function<void(int y, std::uint8_t* row)> fillRow = {};
};

std::vector<std::uint8_t> WriteJpeg(const JpegFixture& fixture);

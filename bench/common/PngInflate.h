// SPDX-License-Identifier: MIT
// The least work any PNG reader does: gather the IDAT chunks and inflate them in one call.
// No unfiltering and no pixel conversion, so it is a floor, not a decoder.
#pragma once

#include "HugeBlock.h"

#include <cstdint>
#include <span>

namespace bench {

struct InflatedPng {
    int width = 0;
    int height = 0;
    HugeBlock rows; // filtered rows, each with its filter byte
};

// Throws std::runtime_error on anything but a plain 8-bit, non-interlaced PNG.
InflatedPng InflatePng(std::span<const std::uint8_t> png);

} // namespace bench

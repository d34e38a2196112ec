// SPDX-License-Identifier: MIT
// PNG's byte rows packed into the 0xAARRGGBB words the scaler and the halvings read.
#pragma once

#include <cstdint>

namespace clipview {

// Converts R G B bytes to opaque words, and R G B A bytes to straight words.
void RgbToWords(const std::uint8_t* samples, std::uint32_t* words, int count);
void RgbaToWords(const std::uint8_t* samples, std::uint32_t* words, int count);

} // namespace clipview

// SPDX-License-Identifier: MIT
// R G B bytes to words with one byte shuffle per four pixels, for processors that have SSSE3.
#pragma once

#include <cstdint>

namespace clipview {

// Converts the leading pixels of count whose 16-byte loads stay inside the row, and returns how
// many that is; the caller converts the rest. Call only where SSSE3 is present.
int RgbToWordsSsse3(const std::uint8_t* samples, std::uint32_t* words, int count);

} // namespace clipview

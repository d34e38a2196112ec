// SPDX-License-Identifier: MIT
// Writes GIF fixtures (Qt reads GIF but cannot write it): one frame, a palette of up to four
// colours, and LZW codes that never grow past three bits.
#pragma once

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> WriteGif(int width, int height, const std::vector<std::uint32_t>& palette,
                                   const std::vector<std::uint8_t>& indices);

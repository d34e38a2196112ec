// SPDX-License-Identifier: MIT
// Writes fixtures through Qt's image writers, as a Qt program would put them on the clipboard.
#pragma once

#include <cstdint>
#include <vector>

// pixels are straight 0xAARRGGBB, top row first. A quality of 100 makes WebP lossless.
std::vector<std::uint8_t> WriteWithQt(const char* format, int width, int height,
                                      const std::vector<std::uint32_t>& pixels, int quality = -1);

// SPDX-License-Identifier: MIT
// Reads single pixels of any format, renders pixels as rows of hex words, so a failed comparison shows which pixel differs, and
// compares pixels of lossy formats channel by channel.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

// One pixel as 0xAARRGGBB, whatever the buffer's format.
std::uint32_t PixelAt(const clipview::PixelBuffer& pixels, int x, int y);

std::string HexPixels(const std::vector<std::uint32_t>& pixels, int width);
std::string HexPixels(const clipview::PixelBuffer& pixels);

// Where two pictures first differ, as a sentence; empty where they are the same.
std::string FirstDifference(const clipview::PixelBuffer& actual, const clipview::PixelBuffer& expected);

// Whether every channel of actual is within tolerance of expected's.
bool PixelNear(std::uint32_t actual, std::uint32_t expected, int tolerance);

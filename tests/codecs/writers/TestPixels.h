// SPDX-License-Identifier: MIT
// Reads single pixels of any format, renders pixels as rows of hex words, so a failed comparison shows which pixel differs,
// compares pixels of lossy formats channel by channel, and states the program's rule for alpha left empty.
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

// The program makes a picture whose alpha is zero everywhere opaque, taking it for one whose
// alpha was left empty: the bits that sets in each of the picture's pixels, 0xFF000000 for such
// a picture and 0 for any other.
std::uint32_t AlphaRuleBits(const clipview::PixelBuffer& pixels);
// Sets them in a picture of words.
void ApplyAlphaRule(clipview::PixelBuffer& words);

// Whether every channel of actual is within tolerance of expected's.
bool PixelNear(std::uint32_t actual, std::uint32_t expected, int tolerance);

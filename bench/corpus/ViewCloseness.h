// SPDX-License-Identifier: MIT
// How close the views a held picture draws are to the exact area averages of the whole picture:
// views up to the largest screen are scaled from the screen's copy, not from the picture itself.
#pragma once

#include "PixelBuffer.h"
#include "Pictures.h"

#include <cstdint>
#include <vector>

namespace bench {

// Holds the picture as the program does on a largestWidth x largestHeight screen, then draws it
// fitted into a few window sizes up to that screen and prints, per picture, the furthest any
// channel of a view is from the same view scaled from whole (the picture's full decode) and the
// share of channels more than one level off.
void PrintViewCloseness(const Picture& picture, const std::vector<std::uint8_t>& bytes,
                        const clipview::PixelBuffer& whole, int largestWidth, int largestHeight);

} // namespace bench

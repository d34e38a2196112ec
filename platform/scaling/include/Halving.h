// SPDX-License-Identifier: MIT
// A picture halved level times on each side, from exact block sums: the copy a view of a big
// picture is scaled from, and what a decoder reduces its rows into as they arrive.
#pragma once

#include "PixelBuffer.h"
#include "RowSource.h"

namespace clipview {

// The picture at 1/2^level of each side, premultiplied, each pixel the rounded average of the
// 2^level x 2^level block it stands for. Reads each row of source once, in order. level is at
// least 1 and within HalvingLevels of the source's size. Throws what reading the source throws.
PixelBuffer HalvedCopy(RowSource& source, int level);
// The same from a picture in memory, straight or premultiplied as its format says.
PixelBuffer HalvedCopy(const PixelBuffer& source, int level);

} // namespace clipview

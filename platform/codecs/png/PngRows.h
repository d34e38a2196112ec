// SPDX-License-Identifier: MIT
// Turns inflated PNG rows back into samples.
#pragma once

#include "Processor.h"

#include <cstdint>

namespace clipview {

// Undoes the filter named by row[0] on the samples after it, in place: width pixels of
// bytesPerPixel bytes (1, 2, 3, 4, 6 or 8); a row of pixels smaller than a byte is its bytes as
// pixels of one. `above` holds the samples of the row above, already unfiltered (zeros for the
// first row). False for a filter type PNG does not define.
bool UnfilterRow(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel);

// The same with the given lanes, which the processor must have: the tests and the bench try each.
bool UnfilterRow(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel, RowLanes lanes);

} // namespace clipview

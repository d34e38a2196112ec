// SPDX-License-Identifier: MIT
// Turns inflated PNG rows back into samples.
#pragma once

#include "Processor.h"

#include <cstdint>

namespace clipview {

// Undoes the filter named by row[0] on the samples after it, in place. `above` holds the samples
// of the row above, already unfiltered (zeros for the first row). False for a filter type PNG does not define.
bool UnfilterRow(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel);

// The same with the given lanes, which the processor must have: the tests and the bench try each.
bool UnfilterRow(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel, RowLanes lanes);

} // namespace clipview

// SPDX-License-Identifier: MIT
// The scaler's second pass: each output pixel's footprint weighed along one row of channel
// totals and divided back into bytes.
#pragma once

#include "AxisWeights.h"
#include "Processor.h"

#include <cstdint>

namespace clipview {

// Writes, for each output pixel of columns, the rounded quotient of its weighted totals by
// divisor, packed into a word. totals holds four 32-bit channels a pixel; every weighted sum
// stays below 2^31 and every quotient at most 255.
void WeighColumns(const std::uint32_t* totals, const AxisWeights& columns, std::uint32_t divisor,
                  std::uint32_t* target);

// The same in the given lanes, which the processor must have: the tests try each.
void WeighColumns(const std::uint32_t* totals, const AxisWeights& columns, std::uint32_t divisor,
                  std::uint32_t* target, RowLanes lanes);

} // namespace clipview

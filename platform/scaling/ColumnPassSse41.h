// SPDX-License-Identifier: MIT
// The column pass with SSE4.1's four-lane 32-bit multiplies, for processors that have it.
#pragma once

#include "AxisWeights.h"

#include <cstdint>

namespace clipview {

// As WeighColumns; call only where SSE4.1 is present.
void WeighColumnsSse41(const std::uint32_t* totals, const AxisWeights& columns, std::uint32_t divisor,
                       std::uint32_t* target);

} // namespace clipview

// SPDX-License-Identifier: MIT
// Turns inflated PNG rows back into samples.
#pragma once

#include <cstdint>

namespace clipview {

// The instruction sets rows are unfiltered with: SSE2, which every x86-64 processor has, and
// SSE4.1, which undoes Paeth faster where the processor has it.
enum class RowLanes { Sse2, Sse41 };

// The best of them this processor has.
RowLanes ProcessorRowLanes();

// Undoes the filter named by row[0] on the samples after it, in place. `above` holds the samples
// of the row above, already unfiltered (zeros for the first row). False for a filter type PNG does not define.
bool UnfilterRow(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel);

// The same with the given lanes, which the processor must have: the tests and the bench try each.
bool UnfilterRow(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel, RowLanes lanes);

} // namespace clipview

// SPDX-License-Identifier: MIT
// The instruction sets the row loops of the decoders and the scaler run in.
#pragma once

namespace clipview {

// SSE2, which every x86-64 processor has, and SSE4.1, which most have: its blends, 16-bit
// absolute values and 32-bit multiplies shorten the loops that need them.
enum class RowLanes { Sse2, Sse41 };

// The best of them this processor has.
RowLanes ProcessorRowLanes();

} // namespace clipview

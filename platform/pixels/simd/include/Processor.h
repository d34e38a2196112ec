// SPDX-License-Identifier: MIT
// What the processor offers beyond SSE2, which every x86-64 processor has. The one place that
// asks it: code built for a further set (clipview_instruction_set in CMake) runs only where this
// says the processor has that set.
#pragma once

namespace clipview {

// The sets some loops are built for, each loop in a file of its own.
enum class InstructionSet {
    Ssse3, // byte shuffles: R G B bytes into words
    Sse41, // blends, 16-bit absolute values, 32-bit multiplies: the row lanes below
    Avx,   // only to clear the upper vector halves that other code leaves set
};

// Whether this processor has set; the processor is asked once, at the first call.
bool ProcessorHas(InstructionSet set);

// The lanes the row loops of the decoders and the scaler run in: SSE2 always, SSE4.1 where its
// blends, 16-bit absolute values and 32-bit multiplies shorten the loops that need them.
enum class RowLanes { Sse2, Sse41 };

// The best of them this processor has.
RowLanes ProcessorRowLanes();

} // namespace clipview

// SPDX-License-Identifier: MIT
#include "VectorState.h"

#include "Processor.h"
#include "VectorStateAvx.h"

namespace clipview {

void ClearUpperVectorHalves()
{
    if (ProcessorHas(InstructionSet::Avx))
        ZeroUpperHalvesAvx();
}

} // namespace clipview

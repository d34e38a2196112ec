// SPDX-License-Identifier: MIT
#include "Processor.h"

namespace clipview {

RowLanes ProcessorRowLanes()
{
    static const RowLanes lanes = __builtin_cpu_supports("sse4.1") ? RowLanes::Sse41 : RowLanes::Sse2;
    return lanes;
}

} // namespace clipview

// SPDX-License-Identifier: MIT
#include "Processor.h"

namespace clipview {

namespace {

struct Sets {
    bool ssse3;
    bool sse41;
    bool avx; // and the system saves the upper halves, which the check includes
};

const Sets& Asked()
{
    static const Sets sets = [] {
        __builtin_cpu_init(); // in case the first call comes from a static initialiser
        return Sets{.ssse3 = __builtin_cpu_supports("ssse3") != 0,
                    .sse41 = __builtin_cpu_supports("sse4.1") != 0,
                    .avx = __builtin_cpu_supports("avx") != 0};
    }();
    return sets;
}

} // namespace

bool ProcessorHas(InstructionSet set)
{
    const Sets& sets = Asked();
    switch (set) {
    case InstructionSet::Ssse3: return sets.ssse3;
    case InstructionSet::Sse41: return sets.sse41;
    case InstructionSet::Avx: return sets.avx;
    }
    return false;
}

RowLanes ProcessorRowLanes()
{
    return ProcessorHas(InstructionSet::Sse41) ? RowLanes::Sse41 : RowLanes::Sse2;
}

} // namespace clipview

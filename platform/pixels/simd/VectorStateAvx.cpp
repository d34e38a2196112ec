// SPDX-License-Identifier: MIT
// Built for AVX; called only where the processor has it.
#include "VectorStateAvx.h"

#include <immintrin.h>

namespace clipview {

void ZeroUpperHalvesAvx()
{
    _mm256_zeroupper();
}

} // namespace clipview

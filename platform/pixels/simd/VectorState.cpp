// SPDX-License-Identifier: MIT
#include "VectorState.h"

#include <immintrin.h>

namespace clipview {

namespace {

__attribute__((target("avx"))) void ZeroUpper()
{
    _mm256_zeroupper();
}

} // namespace

void ClearUpperVectorHalves()
{
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        ZeroUpper();
}

} // namespace clipview

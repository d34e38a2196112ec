// SPDX-License-Identifier: MIT
#include "WarmMemory.h"

#include "HugeBlock.h"

#include <cstring>

namespace bench {

void WarmFreeMemory()
{
    constexpr std::size_t kBytes = std::size_t{512} << 20;
    HugeBlock block(kBytes);
    std::memset(block.Data(), 1, kBytes);
}

} // namespace bench

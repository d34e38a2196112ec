// SPDX-License-Identifier: MIT
// How long and how much one clipboard read may take before it is given up.
#pragma once

#include <chrono>
#include <cstddef>

namespace clipview::transfer {

struct TransferLimits {
    // Longest wait for any reply or chunk: an owner silent this long is taken for dead.
    std::chrono::milliseconds silence{1000};
    // Longest whole read of one type, however steadily it moves.
    std::chrono::milliseconds total{10000};
    std::size_t maxBytes = std::size_t{1} << 30;
};

} // namespace clipview::transfer

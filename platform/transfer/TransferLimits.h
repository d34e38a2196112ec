// SPDX-License-Identifier: MIT
// How long and how much one clipboard read may take before it is given up.
#pragma once

#include <chrono>
#include <cstddef>

namespace clipview::transfer {

struct TransferLimits {
    // Longest wait for the owner's answer to a request. Toolkits encode a picture only when it is
    // asked for, and a large one takes them seconds, more on a loaded machine: until its first
    // byte, a busy encoder cannot be told from a silent owner.
    std::chrono::milliseconds answer{100000};
    // Longest silence once the owner has answered, and for any reply of the display server: a
    // toolkit may go on encoding between the pieces it sends.
    std::chrono::milliseconds silence{5000};
    // Longest transfer after the owner's answer, however steadily it moves.
    std::chrono::milliseconds total{10000};
    std::size_t maxBytes = std::size_t{1} << 30;
};

} // namespace clipview::transfer

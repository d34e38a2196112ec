// SPDX-License-Identifier: MIT
// The Paeth filter undone with SSE4.1, for processors that have it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace clipview {

// Undoes Paeth on a row's size bytes of samples in place; call only where SSE4.1 is present.
void UnfilterPaethSse41(std::uint8_t* samples, const std::uint8_t* above, std::size_t size, int bytesPerPixel);

} // namespace clipview

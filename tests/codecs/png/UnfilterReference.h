// SPDX-License-Identifier: MIT
// PNG unfiltering byte by byte, as the PNG format defines it: what the fast path's rows are
// checked against, and what its bench times them against.
#pragma once

#include <cstdint>

// The same contract as clipview::UnfilterRow.
bool UnfilterRowByteByByte(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel);

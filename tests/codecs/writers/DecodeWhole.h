// SPDX-License-Identifier: MIT
// Decodes a test picture whole through the program's one decode entry. The entry works within the
// bytes it is given, so it gets a copy of them, and fixtures can stay const.
#pragma once

#include "Decode.h"

#include <cstdint>
#include <string_view>
#include <vector>

inline clipview::PixelBuffer DecodeWhole(std::string_view type, std::vector<std::uint8_t> bytes)
{
    return clipview::DecodeImage(type, bytes).pixels;
}

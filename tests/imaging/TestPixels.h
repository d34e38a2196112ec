// Renders pixels as rows of hex words, so a failed comparison shows which pixel differs.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

std::string HexPixels(const std::vector<std::uint32_t>& pixels, int width);
std::string HexPixels(const clipview::PixelBuffer& pixels);

// SPDX-License-Identifier: MIT
// Reads an icon file (.ico): every image in it, PNG-coded or a 32-bit bitmap with alpha.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace clipview {

// Each image as straight 0xAARRGGBB, in the file's order. Throws EInvalidGraphic when the
// directory or an image is damaged, or an image is of a kind other than those two.
std::vector<PixelBuffer> DecodeIcon(std::span<const std::uint8_t> bytes);

} // namespace clipview

// SPDX-License-Identifier: MIT
// Decodes the image types this program has no reader of its own for (TIFF, GIF, animated WebP) through
// Qt's image plugins, checking the size before any pixel memory is taken.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <span>

namespace clipview {

// format is Qt's format name: "tiff", "gif" or "webp". Returns straight 0xAARRGGBB pixels;
// throws EInvalidGraphic with the plugin's reason.
PixelBuffer DecodeWithQt(const char* format, std::span<const std::uint8_t> bytes);

} // namespace clipview

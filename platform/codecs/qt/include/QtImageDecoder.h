// SPDX-License-Identifier: MIT
// Decodes the image types this program has no reader of its own for (TIFF, GIF, animated WebP) through
// Qt's image plugins, checking the size before any pixel memory is taken.
#pragma once

#include "ReducedPicture.h"

#include <cstdint>
#include <span>

namespace clipview {

// format is Qt's format name: "tiff", "gif" or "webp". Returns straight 0xAARRGGBB pixels;
// throws EInvalidGraphic with the plugin's reason. A GIF must have passed CheckGifStructure
// first (DecodeGif does that).
PixelBuffer DecodeWithQt(const char* format, std::span<const std::uint8_t> bytes);

// A TIFF through Qt's plugin, always whole (level 0): the cover size is not used. The bytes are
// only read.
ReducedPicture DecodeTiff(std::span<std::uint8_t> bytes, int coverWidth, int coverHeight);

} // namespace clipview

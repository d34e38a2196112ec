// SPDX-License-Identifier: MIT
// Walks GIF data block by block before Qt decodes it, because Qt's reader shows a cut stream as
// a picture with its missing part black instead of refusing it.
#pragma once

#include <cstdint>
#include <span>

namespace clipview {

// Checks the header, the screen descriptor and its colour table, then every extension and image
// block up to the trailer, each length against the data, the first image's canvas against the
// program's limits, and that each image's LZW codes cover all of its pixels.
// Throws EInvalidGraphic naming the cause and the byte offset otherwise.
void CheckGifStructure(std::span<const std::uint8_t> bytes);

} // namespace clipview

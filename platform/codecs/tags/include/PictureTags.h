// SPDX-License-Identifier: MIT
// What a picture's own metadata says about showing it, read from where each image type keeps it.
#pragma once

#include "Orientation.h"
#include "PictureColourSpace.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace clipview {

struct PictureTags {
    // From the EXIF data of a JPEG (APP1), a PNG (eXIf) or a WebP (EXIF), or a TIFF's own first
    // directory: tag 274.
    Orientation orientation = Orientation::Upright;
    // What its colours mean: a JPEG's ICC_PROFILE APP2 segments, a PNG's iCCP, sRGB, gAMA and
    // cHRM chunks, a WebP's ICCP chunk, a TIFF's tag 34675.
    PictureColourSpace colourSpace;
};

// The tags of a picture of the given MIME type. Metadata that is missing, cut short, damaged or
// out of range reads as no tag at all: it never costs the picture. Types without such metadata
// read as untagged. Reads only the metadata, never the image data, and keeps no reference to
// the bytes.
PictureTags ReadPictureTags(std::string_view mimeType, std::span<const std::uint8_t> bytes);

} // namespace clipview

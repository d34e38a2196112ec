// SPDX-License-Identifier: MIT
// The least work that turns a picture's bytes into its pixels, for the floor: a PNG inflated
// with libdeflate and unfiltered with the fastest row code we have, whatever its layout (a
// palette's indices, 16-bit samples and Adam7's passes stay as stored); a JPEG, baseline or
// progressive, or a WebP decoded by libjpeg-turbo or libwebp into 24-bit rows (32-bit where a
// WebP has alpha), a JPEG stopped in its inverse DCT at the fraction that still covers the
// screen. No checks beyond what the libraries make, no conversion and no alpha handling.
#pragma once

#include "HugeBlock.h"

#include <QSize>

#include <cstdint>
#include <span>
#include <string>

namespace bench {

struct FloorPicture {
    QSize size; // the whole picture's, whatever fraction was decoded
    HugeBlock pixels;
};

// Throws std::runtime_error when the bytes are no picture of that type the floor reads.
FloorPicture DecodeForFloor(const std::string& mimeType, std::span<const std::uint8_t> bytes, QSize screen);

} // namespace bench

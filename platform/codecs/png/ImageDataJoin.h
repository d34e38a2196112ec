// SPDX-License-Identifier: MIT
// Joins the image data a PNG encoder split over consecutive IDAT chunks back into the one zlib
// stream it is. Most encoders split every few kilobytes, so nearly every PNG needs this.
#pragma once

#include "PngLayout.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace clipview {

// Moves each chunk's data down over the chunk boundaries before it, within the PNG's own bytes,
// which saves a copy as large as the data: 70 MB for a big photo. Puts every byte back when
// destroyed, so the bytes can be decoded again.
class ImageDataJoinedInPlace {
public:
    // layout must describe bytes.
    ImageDataJoinedInPlace(const PngLayout& layout, std::span<std::uint8_t> bytes);
    ~ImageDataJoinedInPlace();
    ImageDataJoinedInPlace(const ImageDataJoinedInPlace&) = delete;
    ImageDataJoinedInPlace& operator=(const ImageDataJoinedInPlace&) = delete;

    std::span<const std::uint8_t> Stream() const { return stream_; }

private:
    // Each chunk's data, where it lay, and the 12 bytes before it: the CRC of the chunk before
    // and the chunk's own length and type.
    struct Part {
        std::span<std::uint8_t> data;
        std::array<std::uint8_t, 12> boundary;
    };
    std::vector<Part> parts_;
    std::span<const std::uint8_t> stream_;
};

} // namespace clipview

// SPDX-License-Identifier: MIT
// Joins the image data a PNG encoder split over consecutive IDAT chunks back into the one zlib
// stream it is. Most encoders split every few kilobytes, so nearly every PNG needs this.
#pragma once

#include "PngLayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace clipview {

// Copies the chunks' data into memory of its own; a single chunk is read where it lies.
class CopiedImageData {
public:
    explicit CopiedImageData(const PngLayout& layout);
    ~CopiedImageData();
    CopiedImageData(const CopiedImageData&) = delete;
    CopiedImageData& operator=(const CopiedImageData&) = delete;

    // Nothing when there was no memory for the copy.
    std::optional<std::span<const std::uint8_t>> Stream() const { return stream_; }

private:
    std::uint8_t* block_ = nullptr;
    std::size_t blockSize_ = 0;
    std::optional<std::span<const std::uint8_t>> stream_;
};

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

// SPDX-License-Identifier: MIT
// Joins split PNG image data by moving it within the PNG, and puts it back.
#include "ImageDataJoin.h"

#include <cstring>

namespace clipview {

// The layout's IDAT chunks follow one another, so between two chunks' data lie exactly the 12
// bytes of a chunk boundary. Moving chunk k's data down by 12 k bytes joins it to the data before.
ImageDataJoinedInPlace::ImageDataJoinedInPlace(const PngLayout& layout, std::span<std::uint8_t> bytes)
{
    std::uint8_t* const start = bytes.data();
    for (std::span<const std::uint8_t> part : layout.imageData) {
        Part& saved = parts_.emplace_back();
        saved.data = bytes.subspan(std::size_t(part.data() - start), part.size());
        std::memcpy(saved.boundary.data(), saved.data.data() - saved.boundary.size(), saved.boundary.size());
    }
    std::uint8_t* const first = parts_.front().data.data();
    std::uint8_t* end = first;
    for (const Part& part : parts_) {
        std::memmove(end, part.data.data(), part.data.size());
        end += part.data.size();
    }
    stream_ = std::span<const std::uint8_t>(first, end);
}

// Moving the data back goes from the last chunk to the first, so no chunk's data is overwritten
// before it has moved.
ImageDataJoinedInPlace::~ImageDataJoinedInPlace()
{
    std::size_t joinedEnd = stream_.size();
    for (auto part = parts_.rbegin(); part != parts_.rend(); ++part) {
        joinedEnd -= part->data.size();
        std::memmove(part->data.data(), parts_.front().data.data() + joinedEnd, part->data.size());
        std::memcpy(part->data.data() - part->boundary.size(), part->boundary.data(), part->boundary.size());
    }
}

} // namespace clipview

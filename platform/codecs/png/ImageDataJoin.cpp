// SPDX-License-Identifier: MIT
// The two ways of joining split PNG image data: a copy, or moving the data within the PNG.
#include "ImageDataJoin.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>

namespace clipview {

// The copy is mapped in huge pages like PixelBuffer's: fresh small pages cost more to touch
// than to fill.
CopiedImageData::CopiedImageData(const PngLayout& layout)
{
    if (layout.imageData.size() == 1) {
        stream_ = layout.imageData.front();
        return;
    }
    std::size_t size = 0;
    for (std::span<const std::uint8_t> part : layout.imageData)
        size += part.size();
    blockSize_ = std::max<std::size_t>(size, 1);
    void* memory = mmap(nullptr, blockSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    madvise(memory, blockSize_, MADV_HUGEPAGE);
    block_ = static_cast<std::uint8_t*>(memory);
    std::size_t at = 0;
    for (std::span<const std::uint8_t> part : layout.imageData) {
        std::memcpy(block_ + at, part.data(), part.size());
        at += part.size();
    }
    stream_ = std::span<const std::uint8_t>(block_, size);
}

CopiedImageData::~CopiedImageData()
{
    if (block_ != nullptr)
        munmap(block_, blockSize_);
}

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

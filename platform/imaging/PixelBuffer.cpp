// SPDX-License-Identifier: MIT
// Picture memory: size limits checked first, large blocks mapped with huge pages.
#include "PixelBuffer.h"

#include "Exception.h"

#include <cstring>
#include <new>
#include <string>
#include <sys/mman.h>

namespace clipview {

// Both ways to get picture memory, the constructor and Reshaped, pass this check before they
// compute a byte count. The mapping then belongs to a smart pointer whose deleter unmaps it, while
// Stride and Pixel interpret the same bytes by the buffer's format.
void CheckPictureSize(std::int64_t width, std::int64_t height)
{
    // The sides are tested before the product, which therefore cannot overflow: 32768 x 8192 just
    // passes, 32768 x 8193 is refused.
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide
        || width * height > kMaxPicturePixels)
        throw EInvalidGraphic("a picture of " + std::to_string(width) + " x "
                              + std::to_string(height) + " pixels is outside the size this program shows");
}

// Large pictures get their own mapping: the kernel hands out zeroed pages lazily, and huge pages
// make the first touch of a 100 MB picture several times cheaper.
PixelBuffer::PixelBuffer(int width, int height, PixelFormat format) : width_(width), height_(height), format_(format)
{
    CheckPictureSize(width, height);
    const std::size_t bytes = ByteSize();
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw EOutOfMemory("not enough memory for a picture of " + std::to_string(width) + " x "
                              + std::to_string(height) + " pixels");
    // Only a hint: if the kernel declines, the mapping still works with small pages, so the result
    // is ignored.
    madvise(memory, bytes, MADV_HUGEPAGE);
    // The deleter keeps the mapped length, since Reshaped may later change width and height.
    memory_ = std::unique_ptr<std::uint8_t[], Release>(static_cast<std::uint8_t*>(memory), Release{bytes});
}

PixelBuffer PixelBuffer::Reshaped(PixelBuffer old, int width, int height)
{
    CheckPictureSize(width, height);
    if (old.Capacity() < std::size_t(width) * std::size_t(height) * 4)
        return PixelBuffer(width, height);
    // Reused memory keeps its old bytes, unlike a new mapping's zeros, so the caller must write
    // every pixel.
    old.width_ = width;
    old.height_ = height;
    old.format_ = PixelFormat::Argb32;
    return old;
}

std::size_t PixelBuffer::Stride() const
{
    // PNG-style rows start with one filter byte, Argb32 rows do not: a width of 5 gives 16, 21 and
    // 20 bytes.
    switch (format_) {
    case PixelFormat::Rgb24: return 1 + std::size_t(width_) * 3;
    case PixelFormat::Rgba32: return 1 + std::size_t(width_) * 4;
    case PixelFormat::Argb32: break;
    }
    return std::size_t(width_) * 4;
}

std::uint32_t PixelBuffer::Pixel(int x, int y) const
{
    const std::uint8_t* row = RowBytes(y);
    switch (format_) {
    case PixelFormat::Rgb24: {
        const std::uint8_t* rgb = row + std::size_t(x) * 3;
        // No alpha is stored, so it is set opaque: bytes 10 20 30 (hex) give 0xFF102030.
        return 0xFF000000u | std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
    }
    case PixelFormat::Rgba32: {
        const std::uint8_t* rgba = row + std::size_t(x) * 4;
        return std::uint32_t(rgba[3]) << 24 | std::uint32_t(rgba[0]) << 16 | std::uint32_t(rgba[1]) << 8 | rgba[2];
    }
    case PixelFormat::Argb32: break;
    }
    std::uint32_t pixel;
    std::memcpy(&pixel, row + std::size_t(x) * 4, sizeof pixel);
    return pixel;
}

void PixelBuffer::Release::operator()(std::uint8_t* memory) const
{
    munmap(memory, bytes);
}

} // namespace clipview

// SPDX-License-Identifier: MIT
// Picture memory: size limits checked first, large blocks mapped with huge pages.
#include "PixelBuffer.h"

#include "Exception.h"

#include <span>
#include <new>
#include <string>

namespace clipview {

// Checks a picture's size, then maps memory for it or takes over an old picture's. The width and
// format fix the row layout through Stride, so reshaping rewrites those fields and leaves the
// memory alone. Unpremultiply changes pixels and format together, in place.
void CheckPictureSize(std::int64_t width, std::int64_t height)
{
    // The sides are tested first, so the product is formed only for sides within kMaxPictureSide.
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide
        || width * height > kMaxPicturePixels)
        throw EInvalidGraphic("a picture of " + std::to_string(width) + " x "
                              + std::to_string(height) + " pixels is outside the size this program shows");
}

// Large pictures get their own mapping, which huge pages make several times cheaper to touch first.
PixelBuffer::PixelBuffer(int width, int height, PixelFormat format) : width_(width), height_(height), format_(format)
{
    CheckPictureSize(width, height);
    memory_ = HugePageMapping(ByteSize());
    if (memory_.Empty())
        throw EOutOfMemory("not enough memory for a picture of " + std::to_string(width) + " x "
                              + std::to_string(height) + " pixels");
}

PixelBuffer PixelBuffer::Reshaped(PixelBuffer old, int width, int height, PixelFormat format)
{
    CheckPictureSize(width, height);
    if (old.Capacity() < std::size_t(width) * std::size_t(height) * 4)
        return PixelBuffer(width, height, format);
    // Reused memory still holds the old picture's bytes, where a fresh mapping reads as zeros.
    old.width_ = width;
    old.height_ = height;
    old.format_ = format;
    return old;
}

std::size_t PixelBuffer::Stride() const
{
    switch (format_) {
    // Byte formats take one byte more per row than their pixels: three Rgb24 pixels make a stride
    // of 10, not 9.
    case PixelFormat::Rgb24: return 1 + std::size_t(width_) * 3;
    case PixelFormat::Rgba32: return 1 + std::size_t(width_) * 4;
    case PixelFormat::Argb32:
    case PixelFormat::Argb32Premultiplied: break;
    }
    return std::size_t(width_) * 4;
}

void PixelBuffer::Unpremultiply()
{
    if (format_ != PixelFormat::Argb32Premultiplied)
        return;
    for (int y = 0; y < height_; ++y)
        for (std::uint32_t& pixel : std::span(Row(y), std::size_t(width_))) {
            const std::uint32_t alpha = pixel >> 24;
            // Opaque pixels would come out unchanged, and an alpha of 0 would divide by zero
            // below.
            if (alpha == 0xFF || alpha == 0)
                continue;
            // Adding alpha / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128
            // = 128. A channel no larger than alpha yields at most 255, which keeps it inside its
            // eight bits.
            auto straight = [alpha](std::uint32_t channel) { return (channel * 255 + alpha / 2) / alpha; };
            pixel = alpha << 24 | straight(pixel >> 16 & 0xFF) << 16 | straight(pixel >> 8 & 0xFF) << 8
                    | straight(pixel & 0xFF);
        }
    // With the format changed, a second call returns at once instead of dividing again.
    format_ = PixelFormat::Argb32;
}

} // namespace clipview

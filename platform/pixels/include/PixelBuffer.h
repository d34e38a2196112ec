// SPDX-License-Identifier: MIT
// A decoded picture in memory, and the format its pixels are in. Most decoders write 32-bit
// pixels 0xAARRGGBB in native byte order, packed without padding; PNG rows that inflate straight
// into place keep their samples as stored, R G B or R G B A bytes, one spare byte ahead of each
// row where the row's filter type was.
#pragma once

#include "HugePageMapping.h"

#include <cstddef>
#include <cstdint>

namespace clipview {

// The largest picture the program accepts: more than any screen or camera makes, far less than
// a decompression bomb asks for.
inline constexpr int kMaxPictureSide = 32768;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{16384} * 16384;

enum class PixelFormat {
    Argb32,              // 0xAARRGGBB words, straight alpha
    Argb32Premultiplied, // 0xAARRGGBB words, each colour already multiplied by its alpha
    Rgb24,               // R G B bytes, opaque; each row after one spare byte
    Rgba32,              // R G B A bytes, straight alpha; each row after one spare byte
};

class PixelBuffer {
public:
    PixelBuffer() = default;
    // Throws EInvalidGraphic when the size is not positive or over the limits above.
    PixelBuffer(int width, int height, PixelFormat format = PixelFormat::Argb32);

    // A buffer of 32-bit words, width x height, in old's memory when that holds enough, else in
    // new memory; the pixels are left as they were. A live resize scales to a new size every
    // frame, and touching fresh pages costs more than the scaling.
    static PixelBuffer Reshaped(PixelBuffer old, int width, int height, PixelFormat format);

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelFormat Format() const { return format_; }
    // Whether the pixels are 0xAARRGGBB words, which Data() and Row() give.
    bool HoldsWords() const { return format_ == PixelFormat::Argb32 || format_ == PixelFormat::Argb32Premultiplied; }
    bool Empty() const { return memory_.Empty(); }
    // Bytes from one row's start to the next's, and all of the rows together.
    std::size_t Stride() const;
    std::size_t ByteSize() const { return Stride() * std::size_t(height_); }
    // The bytes its memory holds, which Reshaped may fill: at least ByteSize().
    std::size_t Capacity() const { return memory_.Size(); }

    // The whole memory: for Rgb24 and Rgba32 it starts with row 0's spare byte.
    std::uint8_t* Bytes() { return memory_.Data(); }
    // Row y's first pixel, in any format.
    std::uint8_t* RowBytes(int y) { return memory_.Data() + RowOffset(y); }
    const std::uint8_t* RowBytes(int y) const { return memory_.Data() + RowOffset(y); }
    // Words only (HoldsWords()): the pixels as words.
    std::uint32_t* Data() { return reinterpret_cast<std::uint32_t*>(memory_.Data()); }
    const std::uint32_t* Data() const { return reinterpret_cast<const std::uint32_t*>(memory_.Data()); }
    std::uint32_t* Row(int y) { return Data() + std::ptrdiff_t(y) * width_; }
    const std::uint32_t* Row(int y) const { return Data() + std::ptrdiff_t(y) * width_; }

    // Turns premultiplied words straight; the averages a reduction makes come out premultiplied
    // and the program keeps a decoded picture straight. Premultiplying again gives them back.
    void Unpremultiply();

private:
    std::size_t RowOffset(int y) const { return Stride() * std::size_t(y) + (HoldsWords() ? 0 : 1); }

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::Argb32;
    HugePageMapping memory_;
};

// Throws EInvalidGraphic naming the size when width x height is over the limits.
void CheckPictureSize(std::int64_t width, std::int64_t height);

} // namespace clipview

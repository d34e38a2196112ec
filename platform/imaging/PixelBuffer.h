// A decoded picture in memory: rows of 32-bit pixels 0xAARRGGBB in native byte order, packed
// without padding. Whether alpha is premultiplied is the producer's promise, stated where made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace clipview {

// The largest picture the program accepts: more than any screen or camera makes, far less than
// a decompression bomb asks for.
inline constexpr int kMaxPictureSide = 32768;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{16384} * 16384;

class PixelBuffer {
public:
    PixelBuffer() = default;
    // Throws EInvalidGraphic when the size is not positive or over the limits above.
    PixelBuffer(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return pixels_ == nullptr; }
    std::size_t ByteSize() const { return std::size_t(width_) * std::size_t(height_) * 4; }

    std::uint32_t* Data() { return pixels_.get(); }
    const std::uint32_t* Data() const { return pixels_.get(); }
    std::uint32_t* Row(int y) { return pixels_.get() + std::ptrdiff_t(y) * width_; }
    const std::uint32_t* Row(int y) const { return pixels_.get() + std::ptrdiff_t(y) * width_; }

private:
    struct Release {
        std::size_t bytes;
        void operator()(std::uint32_t* pixels) const;
    };
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<std::uint32_t[], Release> pixels_;
};

// Throws EInvalidGraphic naming the size when width x height is over the limits.
void CheckPictureSize(std::int64_t width, std::int64_t height);

} // namespace clipview

// Picture memory: size limits checked first, large blocks mapped with huge pages.
#include "PixelBuffer.h"

#include "../Exception.h"

#include <new>
#include <string>
#include <sys/mman.h>

namespace clipview {

void CheckPictureSize(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide
        || width * height > kMaxPicturePixels)
        throw EInvalidGraphic("a picture of " + std::to_string(width) + " x "
                              + std::to_string(height) + " pixels is outside the size this program shows");
}

// Large pictures get their own mapping: the kernel hands out zeroed pages lazily, and huge pages
// make the first touch of a 100 MB picture several times cheaper.
PixelBuffer::PixelBuffer(int width, int height) : width_(width), height_(height)
{
    CheckPictureSize(width, height);
    const std::size_t bytes = ByteSize();
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw EInvalidGraphic("not enough memory for a picture of " + std::to_string(width) + " x "
                              + std::to_string(height) + " pixels");
    madvise(memory, bytes, MADV_HUGEPAGE);
    pixels_ = std::unique_ptr<std::uint32_t[], Release>(static_cast<std::uint32_t*>(memory), Release{bytes});
}

void PixelBuffer::Release::operator()(std::uint32_t* pixels) const
{
    munmap(pixels, bytes);
}

} // namespace clipview

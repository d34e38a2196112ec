// Decodes intact 8-bit RGB and RGBA PNGs with one libdeflate call into the picture's own
// memory, then unfilters the rows where they lie.
#include "PngFastPath.h"

#include "PngLayout.h"
#include "PngRows.h"

#include <algorithm>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <sys/mman.h>
#include <vector>

namespace clipview {

namespace {

// Memory for the joined image data, in huge pages like PixelBuffer's: a photo's runs to 70 MB
// and more, and fresh small pages cost more to touch than to fill.
class ScratchBlock {
public:
    explicit ScratchBlock(std::size_t size) : size_(size)
    {
        void* memory = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return;
        madvise(memory, size_, MADV_HUGEPAGE);
        data_ = static_cast<std::uint8_t*>(memory);
    }
    ~ScratchBlock()
    {
        if (data_ != nullptr)
            munmap(data_, size_);
    }
    ScratchBlock(const ScratchBlock&) = delete;
    ScratchBlock& operator=(const ScratchBlock&) = delete;

    std::uint8_t* Data() const { return data_; } // nullptr when the memory was not there

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_;
};

// zlib, under libpng, keeps only the history the stream's header states and refuses a distance
// beyond it, where libdeflate allows 32 KB always. Both agree when the whole picture fits.
bool WindowHoldsEveryDistance(std::span<const std::uint8_t> stream, std::size_t inflatedSize)
{
    if (stream.empty())
        return false;
    const int windowBits = (stream[0] >> 4) + 8;
    return windowBits >= 15 || inflatedSize <= std::size_t{1} << windowBits;
}

// Inflates the zlib stream into exactly `size` bytes. False unless the stream is whole, checks
// out and ends where the data ends, with not one row too few or too many.
bool Inflate(std::span<const std::uint8_t> stream, std::uint8_t* rows, std::size_t size)
{
    if (!WindowHoldsEveryDistance(stream, size))
        return false;
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    std::size_t consumed = 0;
    return inflater
           && libdeflate_zlib_decompress_ex(inflater.get(), stream.data(), stream.size(), rows, size, &consumed,
                                            nullptr) == LIBDEFLATE_SUCCESS
           && consumed == stream.size();
}

// Inflates the IDAT chunks' data, joined into one stream when there are several.
bool InflateImageData(const PngLayout& layout, std::uint8_t* rows, std::size_t size)
{
    if (layout.imageData.size() == 1)
        return Inflate(layout.imageData.front(), rows, size);
    std::size_t joinedSize = 0;
    for (std::span<const std::uint8_t> part : layout.imageData)
        joinedSize += part.size();
    ScratchBlock joined(std::max<std::size_t>(joinedSize, 1));
    if (joined.Data() == nullptr)
        return false;
    std::size_t at = 0;
    for (std::span<const std::uint8_t> part : layout.imageData) {
        std::memcpy(joined.Data() + at, part.data(), part.size());
        at += part.size();
    }
    return Inflate({joined.Data(), joinedSize}, rows, size);
}

// Undoes each row's filter where it lies, against the row above it, already undone.
bool UnfilterRows(const PngLayout& layout, PixelBuffer& pixels)
{
    const std::vector<std::uint8_t> zeros(pixels.Stride());
    const std::uint8_t* above = zeros.data();
    for (int y = 0; y < layout.height; ++y) {
        std::uint8_t* samples = pixels.RowBytes(y);
        if (!UnfilterRow(samples - 1, above, layout.width, layout.bytesPerPixel))
            return false;
        above = samples;
    }
    return true;
}

} // namespace

std::optional<PixelBuffer> DecodePngFast(std::span<const std::uint8_t> bytes)
{
    const std::optional<PngLayout> layout = ReadPngLayout(bytes);
    if (!layout)
        return std::nullopt;
    CheckPictureSize(layout->width, layout->height);
    // The inflated rows are the picture: each row's filter type lands in the byte kept ahead of it.
    PixelBuffer pixels(layout->width, layout->height,
                       layout->bytesPerPixel == 3 ? PixelFormat::Rgb24 : PixelFormat::Rgba32);
    if (!InflateImageData(*layout, pixels.Bytes(), pixels.ByteSize()) || !UnfilterRows(*layout, pixels))
        return std::nullopt;
    return pixels;
}

} // namespace clipview

// Decodes PNG data with DecodeImage and again with libpng's simplified reader; when both accept,
// the sizes and every pixel must agree. Only 8-bit-or-less pictures without a gAMA chunk are
// compared: for those neither side changes a sample, while the simplified reader converts any
// stated gamma to sRGB and 16-bit samples through linear light, which the program does not.
#include "Exception.h"
#include "ImageDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <span>
#include <vector>

namespace {

std::uint32_t BigEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// Walks the chunks as far as the data holds them.
bool Comparable(std::span<const std::uint8_t> bytes)
{
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint32_t length = BigEndian32(&bytes[at]);
        const char* type = reinterpret_cast<const char*>(&bytes[at + 4]);
        if (std::memcmp(type, "gAMA", 4) == 0)
            return false;
        if (std::memcmp(type, "IHDR", 4) == 0 && (at + 17 > bytes.size() || bytes[at + 16] > 8))
            return false;
        if (length > bytes.size() - at - 8)
            break;
        at += std::size_t{length} + 12;
    }
    return true;
}

// The simplified reader's pixels with the program's rule for pictures whose alpha is zero
// everywhere applied, as DecodeImage applies it.
std::vector<std::uint32_t> ReadSimplified(std::span<const std::uint8_t> bytes, png_uint_32 width,
                                          png_uint_32 height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {};
    if (image.width != width || image.height != height) {
        std::fprintf(stderr, "sizes differ: %ux%u against libpng's %ux%u\n", width, height, image.width,
                     image.height);
        std::abort();
    }
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    if (std::ranges::all_of(pixels, [](std::uint32_t pixel) { return (pixel >> 24) == 0; }))
        for (std::uint32_t& pixel : pixels)
            pixel |= 0xFF000000u;
    return pixels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    clipview::PixelBuffer ours;
    try {
        ours = clipview::DecodeImage("image/png", bytes);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    if (!Comparable(bytes))
        return 0;
    const std::vector<std::uint32_t> theirs = ReadSimplified(bytes, png_uint_32(ours.Width()), png_uint_32(ours.Height()));
    for (std::size_t i = 0; i < theirs.size(); ++i)
        if (ours.Data()[i] != theirs[i]) {
            std::fprintf(stderr, "pixel %zu,%zu: 0x%08X against libpng's 0x%08X\n", i % std::size_t(ours.Width()),
                         i / std::size_t(ours.Width()), ours.Data()[i], theirs[i]);
            std::abort();
        }
    return 0;
}

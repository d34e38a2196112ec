// SPDX-License-Identifier: MIT
// Decodes PNG data with DecodeImage and again with libpng's simplified reader; when both accept,
// the sizes and every pixel must agree. The simplified reader converts a stated gamma to sRGB
// and 16-bit samples through linear light, which the program does not, so both read the data
// without its gAMA chunks, and pictures of 16-bit samples are not compared. The program turns a
// picture by the orientation in its eXIf chunk and converts its colours by the profile in its
// iCCP chunk, which the simplified reader does not, so both read the data without its eXIf and
// iCCP chunks too (cHRM counts only beside gAMA). The decode a clipboard's bytes get, reduced as far
// as the picture halves, must then equal the halved copy made from the whole picture.
#include "Exception.h"
#include "Decode.h"
#include "Halving.h"
#include "PngWithLibpng.h"
#include "RowKernels.h"
#include "TestPixels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <span>
#include <string>
#include <vector>

namespace {

std::uint32_t BigEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// The data with its gAMA, iCCP and eXIf chunks left out. Sets wide when the header states 16-bit
// samples.
std::vector<std::uint8_t> WithoutColourOrExif(std::span<const std::uint8_t> bytes, bool& wide)
{
    std::size_t at = std::min<std::size_t>(8, bytes.size());
    std::vector<std::uint8_t> kept(bytes.begin(), bytes.begin() + std::ptrdiff_t(at));
    while (bytes.size() - at >= 12) {
        const std::size_t end = at + 12 + BigEndian32(&bytes[at]);
        if (end > bytes.size())
            break;
        const char* type = reinterpret_cast<const char*>(&bytes[at + 4]);
        if (std::memcmp(type, "IHDR", 4) == 0 && end - at > 16)
            wide = wide || bytes[at + 16] > 8;
        if (std::memcmp(type, "gAMA", 4) != 0 && std::memcmp(type, "iCCP", 4) != 0 && std::memcmp(type, "eXIf", 4) != 0)
            kept.insert(kept.end(), bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(end));
        at = end;
    }
    kept.insert(kept.end(), bytes.begin() + std::ptrdiff_t(at), bytes.end());
    return kept;
}

// The simplified reader's pixels with the program's rule for pictures whose alpha is zero
// everywhere applied, as DecodeImage applies it.
clipview::PixelBuffer ReadSimplified(std::span<const std::uint8_t> bytes, int width, int height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {};
    if (image.width != png_uint_32(width) || image.height != png_uint_32(height)) {
        std::fprintf(stderr, "sizes differ: %dx%d against libpng's %ux%u\n", width, height, image.width,
                     image.height);
        std::abort();
    }
    // B G R A bytes are 0xAARRGGBB words on this little-endian machine, packed as the words are.
    image.format = PNG_FORMAT_BGRA;
    clipview::PixelBuffer pixels(width, height);
    if (!png_image_finish_read(&image, nullptr, pixels.Data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    ApplyAlphaRule(pixels);
    return pixels;
}

// The reduction comes out straight; premultiplied again it must be the copy's exact averages.
void ExpectReducedLikeCopy(const std::vector<std::uint8_t>& bytes, const clipview::PixelBuffer& whole)
{
    std::vector<std::uint8_t> copy = bytes;
    const clipview::ReducedPicture reduced = clipview::DecodeImage("image/png", copy, 1, 1);
    if (reduced.level == 0)
        return;
    const clipview::PixelBuffer expected = clipview::HalvedCopy(whole, reduced.level);
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x)
            if (clipview::PremultipliedPixel(PixelAt(reduced.pixels, x, y)) != PixelAt(expected, x, y)) {
                std::fprintf(stderr, "level %d pixel %d,%d: 0x%08X against the copy's 0x%08X\n", reduced.level, x, y,
                             PixelAt(reduced.pixels, x, y), PixelAt(expected, x, y));
                std::abort();
            }
}

// libpng's row reader with the program's own transformations takes 16-bit samples as the
// program does, so every encoding is compared with it too; a picture the program shows must be
// one that libpng reads.
void ExpectLikeLowLevelLibpng(const std::vector<std::uint8_t>& bytes, const clipview::PixelBuffer& ours)
{
    clipview::PixelBuffer theirs;
    try {
        theirs = clipview::DecodePngWithLibpng(bytes);
    } catch (const EInvalidGraphic& refusal) {
        std::fprintf(stderr, "libpng refuses what the program shows: %s\n", refusal.Message().c_str());
        std::abort();
    }
    ApplyAlphaRule(theirs);
    if (const std::string difference = FirstDifference(ours, theirs); !difference.empty()) {
        std::fprintf(stderr, "%s against libpng's rows\n", difference.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    bool wide = false;
    const std::vector<std::uint8_t> bytes = WithoutColourOrExif(std::span(data, size), wide);
    clipview::PixelBuffer ours;
    try {
        // The decode works within the bytes it is given; the references read the originals.
        std::vector<std::uint8_t> copy = bytes;
        ours = clipview::DecodeImage("image/png", copy).pixels;
    } catch (const EInvalidGraphic&) {
        return 0;
    } catch (const EOutOfMemory&) {
        return 0;
    }
    try {
        ExpectReducedLikeCopy(bytes, ours);
    } catch (const EOutOfMemory&) {
        return 0;
    }
    ExpectLikeLowLevelLibpng(bytes, ours);
    if (wide)
        return 0;
    const clipview::PixelBuffer theirs = ReadSimplified(bytes, ours.Width(), ours.Height());
    if (theirs.Empty())
        return 0;
    if (const std::string difference = FirstDifference(ours, theirs); !difference.empty()) {
        std::fprintf(stderr, "%s against libpng's simplified reader\n", difference.c_str());
        std::abort();
    }
    return 0;
}

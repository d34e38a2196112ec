// SPDX-License-Identifier: MIT
// Turns the pixel rows of a checked BMP layout into 0xAARRGGBB pixels.
#include "BmpDecoder.h"

#include "BmpLayout.h"
#include "Exception.h"

#include <bit>
#include <utility>
#include <string>

namespace clipview {

namespace {

// One colour channel of a 16, 24 or 32-bit pixel, widened or narrowed to 8 bits.
class Channel {
public:
    // The mask must be one unbroken run of bits, as CheckMasks ensures, for its bit count to be
    // its width. An empty mask has 32 trailing zeros, too wide a shift for 32 bits, so it gets 0.
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), bits_(std::popcount(mask))
    {
    }

    std::uint32_t Value(std::uint32_t pixel, std::uint32_t absent) const
    {
        // A channel without a mask takes the caller's value: 0xFF for alpha, so the pixel is
        // opaque, and 0 for a colour.
        if (bits_ == 0)
            return absent;
        const std::uint32_t value = (pixel & mask_) >> shift_;
        if (bits_ >= 8)
            return value >> (bits_ - 8);
        const std::uint32_t most = (1u << bits_) - 1;
        // Scales to the full range with rounding, so the highest value becomes 255: in 5 bits, 31
        // gives 7920 / 31 = 255 and 16 gives 4095 / 31 = 132.
        return (value * 255 + most / 2) / most;
    }

private:
    std::uint32_t mask_;
    int shift_;
    int bits_;
};

void ReadIndexedRow(const BmpLayout& layout, const std::uint8_t* source, std::uint32_t* target)
{
    // With 4 bits a pixel a byte holds two: x = 0 is shifted by 4, x = 1 by 0.
    const int perByte = 8 / layout.bitCount;
    const unsigned indexMask = (1u << layout.bitCount) - 1;
    for (int x = 0; x < layout.width; ++x) {
        // The leftmost pixel sits in the highest bits of its byte.
        const int shift = 8 - layout.bitCount * (x % perByte + 1);
        const unsigned index = (source[x / perByte] >> shift) & indexMask;
        // The header may declare fewer colours than the bits can express, so an index can lie past
        // the palette.
        if (index >= layout.palette.size())
            throw EInvalidGraphic("a pixel uses colour " + std::to_string(index) + " of a palette of "
                                  + std::to_string(layout.palette.size()));
        target[x] = layout.palette[index];
    }
}

void ReadMaskedRow(const BmpLayout& layout, const std::uint8_t* source, std::uint32_t* target)
{
    const Channel red(layout.redMask), green(layout.greenMask), blue(layout.blueMask), alpha(layout.alphaMask);
    const int bytesPerPixel = layout.bitCount / 8;
    for (int x = 0; x < layout.width; ++x, source += bytesPerPixel) {
        std::uint32_t pixel = 0;
        // The first byte is the lowest, so in a 24-bit pixel the third lands in bits 16 to 23,
        // where the red mask looks.
        for (int i = 0; i < bytesPerPixel; ++i)
            pixel |= std::uint32_t(source[i]) << (8 * i);
        target[x] = alpha.Value(pixel, 0xFF) << 24 | red.Value(pixel, 0) << 16 | green.Value(pixel, 0) << 8
                    | blue.Value(pixel, 0);
    }
}

} // namespace

ReducedPicture DecodeBmp(std::span<std::uint8_t> bytes, int /*coverWidth*/, int /*coverHeight*/)
{
    const BmpLayout layout = ReadBmpLayout(bytes);
    PixelBuffer pixels(layout.width, layout.height);
    for (int row = 0; row < layout.height; ++row) {
        // ReadBmpLayout has checked that all rows lie inside the data, so the row readers check no
        // bounds.
        const std::uint8_t* source = bytes.data() + layout.pixelOffset + row * layout.rowStride;
        // Rows are stored bottom first unless topDown is set: of three rows, stored row 0 goes to
        // row 2.
        std::uint32_t* target = pixels.Row(layout.topDown ? row : layout.height - 1 - row);
        if (layout.bitCount <= 8)
            ReadIndexedRow(layout, source, target);
        else
            ReadMaskedRow(layout, source, target);
    }
    return {std::move(pixels)};
}

} // namespace clipview

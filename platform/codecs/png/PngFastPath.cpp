// SPDX-License-Identifier: MIT
// Decodes intact PNGs: reduced as their rows arrive where the screen needs less than the whole
// picture; whole 8-bit R G B (A) ones with one libdeflate call into the picture's own memory,
// their rows unfiltered where they lie; other whole ones a row at a time.
#include "PngFastPath.h"

#include "ImageDataJoin.h"
#include "PngLayout.h"
#include "PngRowStream.h"
#include "PngRows.h"

#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <utility>
#include <vector>

namespace clipview {

namespace {

// Inflates the zlib stream into exactly `size` bytes. False unless the stream is whole, checks
// out and ends where the data ends, with not one row too few or too many.
bool Inflate(std::span<const std::uint8_t> stream, std::uint8_t* rows, std::size_t size)
{
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    std::size_t consumed = 0;
    return inflater
           && libdeflate_zlib_decompress_ex(inflater.get(), stream.data(), stream.size(), rows, size, &consumed,
                                            nullptr) == LIBDEFLATE_SUCCESS
           && consumed == stream.size();
}

// Undoes each row's filter where it lies, against the row above it, already undone.
bool UnfilterRows(const PngLayout& layout, PixelBuffer& pixels)
{
    const std::vector<std::uint8_t> zeros(pixels.Stride());
    const std::uint8_t* above = zeros.data();
    for (int y = 0; y < layout.height; ++y) {
        std::uint8_t* samples = pixels.RowBytes(y);
        if (!UnfilterRow(samples - 1, above, layout.width, layout.BitsPerPixel() / 8))
            return false;
        above = samples;
    }
    return true;
}

// The picture when the stream inflates to exactly its rows and every row's filter is known.
std::optional<PixelBuffer> DecodeStream(const PngLayout& layout, std::span<const std::uint8_t> stream)
{
    if (!layout.WindowHoldsEveryDistance())
        return std::nullopt;
    // The inflated rows are the picture: each row's filter type lands in the byte kept ahead of it.
    PixelBuffer pixels(layout.width, layout.height, layout.colour == PngColour::Rgb ? PixelFormat::Rgb24 : PixelFormat::Rgba32);
    if (!Inflate(stream, pixels.Bytes(), pixels.ByteSize()) || !UnfilterRows(layout, pixels))
        return std::nullopt;
    return pixels;
}

// The layout of a picture the fast path reads, its size checked before anything is copied.
std::optional<PngLayout> CheckedLayout(std::span<const std::uint8_t> bytes)
{
    std::optional<PngLayout> layout = ReadPngLayout(bytes);
    if (layout)
        CheckPictureSize(layout->width, layout->height);
    return layout;
}

} // namespace

std::optional<ReducedPicture> DecodePngFast(std::span<std::uint8_t> bytes, int coverWidth, int coverHeight)
{
    const std::optional<PngLayout> layout = CheckedLayout(bytes);
    if (!layout)
        return std::nullopt;
    const int level = CoveringLevel(layout->width, layout->height, coverWidth, coverHeight);
    if (level > 0)
        if (std::optional<ReducedPicture> reduced = DecodePngReduced(*layout, level))
            return reduced;
    std::optional<PixelBuffer> whole;
    if (layout->StoresPlainSamples()) {
        const ImageDataJoinedInPlace joined(*layout, bytes);
        whole = DecodeStream(*layout, joined.Stream());
    } else {
        whole = DecodePngRows(*layout);
    }
    return whole ? std::optional<ReducedPicture>(ReducedPicture{std::move(*whole)}) : std::nullopt;
}

} // namespace clipview

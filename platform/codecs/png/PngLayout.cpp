// SPDX-License-Identifier: MIT
// The chunk walk of the PNG fast path.
#include "PngLayout.h"

#include "PixelBuffer.h"
#include "PngPasses.h"

#include <algorithm>
#include <cstring>
#include <libdeflate.h>

namespace clipview {

namespace {

constexpr std::uint8_t kSignature[kPngSignatureBytes] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

struct Chunk {
    char type[5] = "";
    std::span<const std::uint8_t> data;
};

// The chunk at `at` when it is whole, its type four letters and its CRC right; libpng refuses the
// rest. Moves `at` past it.
std::optional<Chunk> ReadChunk(std::span<const std::uint8_t> bytes, std::size_t& at)
{
    if (bytes.size() - at < kPngChunkFrameBytes)
        return std::nullopt;
    const std::uint32_t length = BigEndian32(&bytes[at]);
    if (length > 0x7FFFFFFFu || length > bytes.size() - at - kPngChunkFrameBytes)
        return std::nullopt;
    Chunk chunk;
    std::memcpy(chunk.type, &bytes[at + 4], 4);
    if (!std::all_of(chunk.type, chunk.type + 4, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }))
        return std::nullopt;
    if (libdeflate_crc32(0, &bytes[at + 4], length + 4) != BigEndian32(&bytes[at + kPngChunkHeadBytes + length]))
        return std::nullopt;
    chunk.data = bytes.subspan(at + kPngChunkHeadBytes, length);
    at += kPngChunkFrameBytes + std::size_t(length);
    return chunk;
}

// The standard compression and filters, a size libpng's limits let through, and a depth the
// colour type allows.
std::optional<PngLayout> ReadHeader(const Chunk& chunk)
{
    if (std::strcmp(chunk.type, "IHDR") != 0 || chunk.data.size() != 13)
        return std::nullopt;
    const std::uint8_t* data = chunk.data.data();
    const std::uint32_t width = BigEndian32(data);
    const std::uint32_t height = BigEndian32(data + 4);
    const int depth = data[8];
    const int colour = data[9];
    const bool wholeSamples = depth == 8 || depth == 16;
    const bool smallSamples = depth == 1 || depth == 2 || depth == 4;
    const bool depthFits = colour == 0 ? wholeSamples || smallSamples
                           : colour == 3 ? depth == 8 || smallSamples
                                         : (colour == 2 || colour == 4 || colour == 6) && wholeSamples;
    if (!depthFits || data[10] != 0 || data[11] != 0 || data[12] > 1 || width == 0 || height == 0
        || width > kMaxPictureSide || height > kMaxPictureSide)
        return std::nullopt;
    PngLayout layout;
    layout.width = int(width);
    layout.height = int(height);
    layout.colour = PngColour(colour);
    layout.bitDepth = depth;
    layout.interlaced = data[12] == 1;
    return layout;
}

bool IsCritical(const Chunk& chunk)
{
    return chunk.type[0] >= 'A' && chunk.type[0] <= 'Z';
}

// Where the chunks sit in the walk: IDAT chunks must follow one another without a gap.
enum class Stage { BeforeImageData, InImageData, AfterImageData };

// A palette libpng takes as it is: in a palette picture, before the image data, whole entries.
bool TakePalette(const Chunk& chunk, Stage stage, PngLayout& layout)
{
    if (layout.colour != PngColour::Palette || stage != Stage::BeforeImageData || !layout.palette.empty()
        || chunk.data.empty() || chunk.data.size() % 3 != 0 || chunk.data.size() > 3 * 256)
        return false;
    layout.palette = chunk.data;
    return true;
}

// Transparency libpng uses as it stands rather than drops or trims with a warning: an alpha for
// each of the first palette entries, or the one transparent grey or R G B colour, its samples
// within the depth, before the image data.
bool TakeTransparency(const Chunk& chunk, Stage stage, PngLayout& layout)
{
    if (stage != Stage::BeforeImageData || !layout.transparency.empty())
        return false;
    const std::size_t size = chunk.data.size();
    const auto withinDepth = [&] {
        for (std::size_t i = 0; i < size; i += 2)
            if (((chunk.data[i] << 8 | chunk.data[i + 1]) >> layout.bitDepth) != 0)
                return false;
        return true;
    };
    const bool fits = layout.colour == PngColour::Palette ? size > 0 && size <= layout.PaletteEntries()
                      : layout.colour == PngColour::Grey  ? size == 2 && withinDepth()
                                                          : layout.colour == PngColour::Rgb && size == 6 && withinDepth();
    if (fits)
        layout.transparency = chunk.data;
    return fits;
}

// Takes one chunk after IHDR into the layout; false when libpng should judge the picture.
bool TakeChunk(const Chunk& chunk, Stage& stage, PngLayout& layout)
{
    if (std::strcmp(chunk.type, "IDAT") == 0) {
        // libpng may refuse an IDAT chunk longer than its whole picture could need.
        if (stage == Stage::AfterImageData || chunk.data.size() > std::max(kMaxPngChunkBytes, layout.InflatedSize())
            || (layout.colour == PngColour::Palette && layout.palette.empty()))
            return false;
        stage = Stage::InImageData;
        layout.imageData.push_back(chunk.data);
        return true;
    }
    if (stage == Stage::InImageData)
        stage = Stage::AfterImageData;
    // A palette in a truecolour picture follows rules of its own in libpng.
    if (std::strcmp(chunk.type, "PLTE") == 0)
        return TakePalette(chunk, stage, layout);
    if (std::strcmp(chunk.type, "tRNS") == 0)
        return TakeTransparency(chunk, stage, layout);
    // Other critical chunks are unknown here. Large ancillary chunks meet libpng's chunk limit.
    return !IsCritical(chunk) && chunk.data.size() <= kMaxPngChunkBytes;
}

} // namespace

int PngLayout::BitsPerPixel() const
{
    constexpr int kSamples[] = {1, 0, 3, 1, 2, 0, 4}; // by colour type
    return kSamples[int(colour)] * bitDepth;
}

int PngLayout::FilterDistance() const
{
    return std::max(1, BitsPerPixel() / 8);
}

std::size_t PngLayout::PaletteEntries() const
{
    return std::min(palette.size() / 3, std::size_t{1} << bitDepth);
}

std::size_t PngLayout::RowBytes(int pixels) const
{
    return (std::size_t(pixels) * std::size_t(BitsPerPixel()) + 7) / 8;
}

std::size_t PngLayout::InflatedSize() const
{
    std::size_t size = 0;
    for (const PngPass& pass : PngPasses(*this))
        size += (1 + RowBytes(pass.width)) * std::size_t(pass.height);
    return size;
}

bool PngLayout::StoresPlainSamples() const
{
    return bitDepth == 8 && (colour == PngColour::Rgb || colour == PngColour::Rgba) && !interlaced
           && transparency.empty();
}

bool PngLayout::WindowHoldsEveryDistance() const
{
    const auto first = std::ranges::find_if(imageData, [](auto chunk) { return !chunk.empty(); });
    if (first == imageData.end())
        return false;
    const int windowBits = ((*first)[0] >> 4) + 8;
    return windowBits >= 15 || InflatedSize() <= std::size_t{1} << windowBits;
}

std::optional<PngLayout> ReadPngLayout(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kPngSignatureBytes || std::memcmp(bytes.data(), kSignature, kPngSignatureBytes) != 0)
        return std::nullopt;
    std::size_t at = kPngSignatureBytes;
    std::optional<Chunk> chunk = ReadChunk(bytes, at);
    std::optional<PngLayout> layout = chunk ? ReadHeader(*chunk) : std::nullopt;
    Stage stage = Stage::BeforeImageData;
    while (layout) {
        chunk = ReadChunk(bytes, at);
        if (!chunk)
            return std::nullopt;
        if (std::strcmp(chunk->type, "IEND") == 0)
            break;
        if (!TakeChunk(*chunk, stage, *layout))
            return std::nullopt;
    }
    if (!layout || stage == Stage::BeforeImageData || !chunk->data.empty())
        return std::nullopt;
    return layout;
}

} // namespace clipview

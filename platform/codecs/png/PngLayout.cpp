// SPDX-License-Identifier: MIT
// The chunk walk of the PNG fast path.
#include "PngLayout.h"

#include "PixelBuffer.h"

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

// Only the plain forms are read here: 8-bit samples, the standard compression and filters, no
// interlacing, and a size libpng's limits let through.
std::optional<PngLayout> ReadHeader(const Chunk& chunk)
{
    if (std::strcmp(chunk.type, "IHDR") != 0 || chunk.data.size() != 13)
        return std::nullopt;
    const std::uint8_t* data = chunk.data.data();
    const std::uint32_t width = BigEndian32(data);
    const std::uint32_t height = BigEndian32(data + 4);
    const bool plain = data[8] == 8 && (data[9] == 2 || data[9] == 6) && data[10] == 0 && data[11] == 0 && data[12] == 0;
    if (!plain || width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return std::nullopt;
    PngLayout layout;
    layout.width = int(width);
    layout.height = int(height);
    layout.bytesPerPixel = data[9] == 2 ? 3 : 4;
    return layout;
}

bool IsCritical(const Chunk& chunk)
{
    return chunk.type[0] >= 'A' && chunk.type[0] <= 'Z';
}

// Where the chunks sit in the walk: IDAT chunks must follow one another without a gap.
enum class Stage { BeforeImageData, InImageData, AfterImageData };

// Takes one chunk after IHDR into the layout; false when libpng should judge the picture.
bool TakeChunk(const Chunk& chunk, Stage& stage, PngLayout& layout)
{
    if (std::strcmp(chunk.type, "IDAT") == 0) {
        // libpng may refuse an IDAT chunk longer than its whole picture could need.
        if (stage == Stage::AfterImageData || chunk.data.size() > std::max(kMaxPngChunkBytes, layout.InflatedSize()))
            return false;
        stage = Stage::InImageData;
        layout.imageData.push_back(chunk.data);
        return true;
    }
    if (stage == Stage::InImageData)
        stage = Stage::AfterImageData;
    // A transparent colour needs an alpha channel the picture's own samples lack.
    if (std::strcmp(chunk.type, "tRNS") == 0)
        return false;
    // PLTE in a truecolour picture follows rules of its own in libpng; other critical chunks are
    // unknown here. Large ancillary chunks meet libpng's chunk limit.
    return !IsCritical(chunk) && chunk.data.size() <= kMaxPngChunkBytes;
}

} // namespace

std::size_t PngLayout::InflatedSize() const
{
    return (1 + std::size_t(width) * std::size_t(bytesPerPixel)) * std::size_t(height);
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

// SPDX-License-Identifier: MIT
// Finds the parts of a PNG the fast path reads: the header and the IDAT data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace clipview {

// A PNG starts with an 8-byte signature; each chunk is framed by its length and type before the
// data (8 bytes) and its CRC after (4 bytes).
inline constexpr std::size_t kPngSignatureBytes = 8;
inline constexpr std::size_t kPngChunkHeadBytes = 8;
inline constexpr std::size_t kPngChunkFrameBytes = kPngChunkHeadBytes + 4;

// Ancillary chunks (ICC profiles, compressed text) are small in real pictures; the cap keeps a
// hostile chunk length or a zTXt bomb from asking for gigabytes.
inline constexpr std::size_t kMaxPngChunkBytes = 8 * 1024 * 1024;

struct PngLayout {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0; // 3 for RGB, 4 for RGBA
    std::vector<std::span<const std::uint8_t>> imageData; // the IDAT chunks' data, in order

    // The bytes the image data inflates to: every row with its filter byte.
    std::size_t InflatedSize() const;
    // zlib, under libpng, keeps only the history the stream's header states and refuses a
    // distance beyond it, where libdeflate and ISA-L allow 32 KB always. Both agree when the
    // whole picture fits.
    bool WindowHoldsEveryDistance() const;
};

// The layout of an intact 8-bit RGB or RGBA PNG, not interlaced, every chunk up to IEND whole with
// its CRC right. Nothing for anything else, damaged or merely unusual: libpng reads those.
std::optional<PngLayout> ReadPngLayout(std::span<const std::uint8_t> bytes);

} // namespace clipview

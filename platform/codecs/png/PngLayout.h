// SPDX-License-Identifier: MIT
// Finds the parts of a PNG the fast path reads: the header, the palette and transparency, and
// the IDAT data.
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

// The colour types of the PNG header, as numbered there.
enum class PngColour { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

struct PngLayout {
    int width = 0;
    int height = 0;
    PngColour colour = PngColour::Rgb;
    int bitDepth = 8; // bits a sample: 1, 2, 4, 8 or 16
    bool interlaced = false; // Adam7
    std::span<const std::uint8_t> palette; // PLTE's R G B entries
    std::span<const std::uint8_t> transparency; // tRNS's data
    std::vector<std::span<const std::uint8_t>> imageData; // the IDAT chunks' data, in order

    int BitsPerPixel() const;
    // How far back, in bytes, the filters reach for "the pixel to the left": at least one.
    int FilterDistance() const;
    // The palette entries libpng keeps: those past what the depth can index are dropped.
    std::size_t PaletteEntries() const;
    // The bytes one stored row of `pixels` pixels takes, without its filter byte.
    std::size_t RowBytes(int pixels) const;
    // The bytes the image data inflates to: every row of every pass with its filter byte.
    std::size_t InflatedSize() const;
    // zlib, under libpng, keeps only the history the stream's header states and refuses a
    // distance beyond it, where libdeflate and ISA-L allow 32 KB always. Both agree when the
    // whole picture fits.
    bool WindowHoldsEveryDistance() const;
    // 8-bit R G B or R G B A rows, not interlaced, no transparent colour: rows that are already
    // the picture's own samples.
    bool StoresPlainSamples() const;
};

// The layout of an intact PNG: every chunk up to IEND whole with its CRC right, the header,
// palette and transparency as libpng takes them without complaint. Nothing for anything damaged
// or merely unusual: libpng reads those.
std::optional<PngLayout> ReadPngLayout(std::span<const std::uint8_t> bytes);

} // namespace clipview

// SPDX-License-Identifier: MIT
// Writes EXIF and TIFF metadata into fixtures byte by byte: a TIFF structure with the entries a
// test states, put where each image type keeps it, and a plain RGB TIFF file of its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

enum class TiffByteOrder { Little, Big };

inline constexpr std::uint16_t kTiffShort = 3;
inline constexpr std::uint16_t kTiffLong = 4;
inline constexpr std::uint16_t kOrientationTag = 274;

struct TiffEntryFixture {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    // One SHORT's value, written in the field's first two bytes as TIFF keeps it; otherwise the
    // four bytes as a LONG: a value, or the offset of values stored elsewhere.
    std::uint32_t value;
};

struct TiffFixture {
    TiffByteOrder order = TiffByteOrder::Little;
    // What the header says; the directory is written right after the header, at 8, whatever it says.
    std::uint32_t directoryOffset = 8;
    // What the directory says it holds; the entries' own number when not given.
    std::optional<std::uint16_t> entryCount = std::nullopt;
    std::vector<TiffEntryFixture> entries = {};
    std::uint32_t nextDirectory = 0;
    std::vector<std::uint8_t> trailer = {}; // after the directory: values stored outside it, pixels
};

std::vector<std::uint8_t> WriteTiffStructure(const TiffFixture& fixture);

// EXIF data as a camera writes it, reduced to the one entry that matters here.
std::vector<std::uint8_t> OrientationExif(int orientation, TiffByteOrder order = TiffByteOrder::Little);

// An APP1 segment ("Exif\0\0", then the structure) right after the start of the image.
std::vector<std::uint8_t> WithJpegExif(std::vector<std::uint8_t> jpeg, const std::vector<std::uint8_t>& tiff);
// An eXIf chunk right before the first IDAT.
std::vector<std::uint8_t> WithPngExif(std::vector<std::uint8_t> png, const std::vector<std::uint8_t>& tiff);

struct WebpExifOptions {
    bool prefixed = false; // "Exif\0\0" ahead of the structure, as some writers put it
    bool flagged = true;   // the VP8X chunk says EXIF is present
};
// The picture in WebP's extended format, a VP8X chunk first and an EXIF chunk after the image.
std::vector<std::uint8_t> WithWebpExif(const std::vector<std::uint8_t>& webp, const std::vector<std::uint8_t>& tiff,
                                       WebpExifOptions options = {});

// An uncompressed 8-bit RGB TIFF file of 0xRRGGBB pixels, top row first, in one strip.
std::vector<std::uint8_t> WriteRgbTiff(int width, int height, const std::vector<std::uint32_t>& pixels,
                                       TiffByteOrder order, std::optional<int> orientation);

// A camera's stored picture of four flat quadrants: for each orientation 1 to 8, which quadrant
// of the upright picture (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right) each stored
// quadrant holds, in the same order.
std::array<int, 4> StoredQuadrants(int orientation);

// SPDX-License-Identifier: MIT
// Writes small seed inputs for the fuzz targets into <folder>/<kind>/: a few pictures of every
// type the clipboard may carry, each a few hundred bytes, some of them with an EXIF orientation,
// EXIF data on its own, and some INCR transfers.
#include "BmpWriter.h"
#include "GifWriter.h"
#include "JpegWriter.h"
#include "PngWriter.h"
#include "QtWriter.h"
#include "TagWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <png.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The folder is made on each call, which does nothing when it already exists, so callers may save
// in any order. The stream is a temporary: it closes at the end of the statement, and a seed of
// the same name is overwritten.
void Save(const std::filesystem::path& folder, const std::string& kind, const std::string& name, const Bytes& bytes)
{
    std::filesystem::create_directories(folder / kind);
    std::ofstream(folder / kind / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               std::streamsize(bytes.size()));
}

// The product is cut to its low byte, so long ramps wrap: with step 7, sample 36 is 252 and sample
// 37 is 259 - 256 = 3.
Bytes Ramp(std::size_t count, int step)
{
    Bytes samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = std::uint8_t(int(i) * step);
    return samples;
}

// The top byte is ORed to 0xFF, so every pixel is opaque even where the product carries past 24
// bits, as it does from i = 5 on. Pixel 0 is 0xFF000000 and pixel 1 is 0xFF3F1D27.
std::vector<std::uint32_t> Colours(std::size_t count)
{
    std::vector<std::uint32_t> pixels(count);
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] = 0xFF000000u | std::uint32_t(i * 0x3F1D27u) | (i % 3 == 0 ? 0u : 0x80000000u);
    return pixels;
}

// Each ramp's length must be the picture's packed size, rows rounded up to whole bytes: 4 * 4 * 4
// = 64 for RGBA, 5 * 5 * 3 = 75 for RGB. Change a width, height or depth and the count has to
// follow.
void SavePngs(const std::filesystem::path& folder)
{
    Save(folder, "png", "rgba-4x4", WritePng({.width = 4, .height = 4, .colorType = PNG_COLOR_TYPE_RGBA, .samples = Ramp(64, 7)}));
    Save(folder, "png", "rgb-interlaced-5x5",
         WritePng({.width = 5, .height = 5, .colorType = PNG_COLOR_TYPE_RGB, .interlaced = true, .samples = Ramp(75, 3)}));
    // Eight 2-bit samples fill two bytes a row, hence four bytes for two rows. The second byte,
    // 37, is 00 10 01 01 in bits, so the transparent grey level 1 does occur in the picture.
    Save(folder, "png", "gray2-trns-8x2",
         WritePng({.width = 8, .height = 2, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 2, .samples = Ramp(4, 37),
                   .transparentColor = {1}}));
    // The alpha list is shorter than the palette, which PNG allows: colour 0 is transparent,
    // colour 1 half so, and colour 2 stays opaque for want of an entry.
    Save(folder, "png", "palette-alpha-3x3",
         WritePng({.width = 3, .height = 3, .colorType = PNG_COLOR_TYPE_PALETTE, .samples = {0, 1, 2, 2, 1, 0, 1, 1, 1},
                   .palette = {0xFF0000, 0x00FF00, 0x0000FF}, .paletteAlpha = {0, 128}}));
    // Two bytes a sample make the eight here. The PNG comparison target checks such a picture
    // against libpng's row reader only, not the simplified one.
    Save(folder, "png", "gray16-2x2",
         WritePng({.width = 2, .height = 2, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 16, .samples = Ramp(8, 41)}));
}

void SaveBmps(const std::filesystem::path& folder)
{
    Save(folder, "bmp", "rgb24-2x2", WriteBmp({.width = 2, .height = 2, .rows = {Ramp(6, 40), Ramp(6, 20)}}));
    // A negative height is how BMP states that the rows run from the top down.
    Save(folder, "bmp", "palette8-top-down-3x2",
         WriteBmp({.width = 3, .height = -2, .bitCount = 8, .colorsUsed = 2, .palette = {0x102030, 0xFFEEDD},
                   .rows = {{0, 1, 0}, {1, 1, 0}}}));
    // Without the file header this is a bare DIB. The masks pick red, green and blue from
    // little-endian words: the first pixel's bytes 0, 30, 60, 90 give red 60, green 30 and blue 0,
    // and no mask covers the 90.
    Save(folder, "bmp", "bitfields32-dib-2x1",
         WriteBmp({.fileHeader = false, .width = 2, .height = 1, .bitCount = 32, .compression = 3,
                   .masks = {0x00FF0000, 0x0000FF00, 0x000000FF}, .rows = {Ramp(8, 30)}}));
    // RLE8: a run of 3 of colour 1, an end of line, a run of 3 of colour 0, the end of the picture.
    Save(folder, "bmp", "rle8-3x2",
         WriteBmp({.width = 3, .height = 2, .bitCount = 8, .compression = 1, .colorsUsed = 2,
                   .palette = {0x000000, 0xFFFFFF}, .rows = {{3, 1, 0, 0, 3, 0, 0, 1}}}));
    // Two indexes share a byte, the high half first, so 0x01 0x22 reads as 0, 1, 2, 2; all stay
    // below the three colours stated.
    Save(folder, "bmp", "palette4-4x1",
         WriteBmp({.width = 4, .height = 1, .bitCount = 4, .colorsUsed = 3, .palette = {0xFF0000, 0x00FF00, 0x0000FF},
                   .rows = {{0x01, 0x22}}}));
}

void SaveJpegs(const std::filesystem::path& folder)
{
    // Takes the samples in a row, not the pixels: 8 RGB pixels need 24, 4 CMYK pixels 16. The
    // count is captured by value because the returned function outlives this call.
    const auto fill = [](std::size_t samples) {
        return [samples](int y, std::uint8_t* row) {
            for (std::size_t i = 0; i < samples; ++i)
                row[i] = std::uint8_t(int(i) * 9 + y * 17);
        };
    };
    Save(folder, "jpeg", "rgb-8x8", WriteJpeg({.width = 8, .height = 8, .fillRow = fill(24)}));
    Save(folder, "jpeg", "gray-9x3", WriteJpeg({.width = 9, .height = 3, .kind = JpegFixture::Kind::Gray, .fillRow = fill(9)}));
    Save(folder, "jpeg", "progressive-16x8", WriteJpeg({.width = 16, .height = 8, .progressive = true, .fillRow = fill(48)}));
    Save(folder, "jpeg", "adobe-cmyk-4x4",
         WriteJpeg({.width = 4, .height = 4, .kind = JpegFixture::Kind::AdobeCmyk, .fillRow = fill(16)}));
    Save(folder, "jpeg", "ycck-4x4", WriteJpeg({.width = 4, .height = 4, .kind = JpegFixture::Kind::Ycck, .fillRow = fill(16)}));
}

void SaveQtPictures(const std::filesystem::path& folder)
{
    Save(folder, "gif", "palette-3x2", WriteGif(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {0, 1, 2, 3, 3, 0}));
    Save(folder, "tiff", "argb-3x2", WriteWithQt("tiff", 3, 2, Colours(6)));
    Save(folder, "tiff", "argb-8x8", WriteWithQt("tiff", 8, 8, Colours(64)));
    // The last argument is the quality; Qt's WebP writer goes lossless at 100, and 50 gives the
    // lossy encoding.
    Save(folder, "webp", "lossless-3x2", WriteWithQt("webp", 3, 2, Colours(6), 100));
    Save(folder, "webp", "lossy-8x8", WriteWithQt("webp", 8, 8, Colours(64), 50));
}

// EXIF data alone for the tags reader, which also puts it in each container itself; pictures
// with an orientation for it and for the decoders, which turn them.
void SaveTagged(const std::filesystem::path& folder)
{
    Save(folder, "tags", "exif-little-6", OrientationExif(6));
    Save(folder, "tags", "exif-big-8", OrientationExif(8, TiffByteOrder::Big));
    // JPEG puts these six bytes before the TIFF structure in its EXIF segment; here they precede
    // bare EXIF data, so the reader meets both forms.
    Bytes prefixed = {'E', 'x', 'i', 'f', 0, 0};
    const Bytes exif3 = OrientationExif(3);
    prefixed.insert(prefixed.end(), exif3.begin(), exif3.end());
    Save(folder, "tags", "exif-prefixed-3", prefixed);
    // An entry whose values lie outside the directory, before the orientation.
    Save(folder, "tags", "exif-two-entries-5",
         WriteTiffStructure({.order = TiffByteOrder::Big,
                             .entries = {{258, kTiffShort, 3, 38}, {kOrientationTag, kTiffShort, 1, 5}},
                             .trailer = {0, 8, 0, 8, 0, 8}}));
    // Orientation 6 is a quarter turn, so the sides swap: stored as 8x16, shown as 16x8. Unequal
    // sides make a missed turn visible in the size.
    const Bytes jpeg = WithJpegExif(WriteJpeg({.width = 8, .height = 16, .fillRow = [](int y, std::uint8_t* row) {
                                                   for (int i = 0; i < 24; ++i)
                                                       row[i] = std::uint8_t(i * 9 + y * 13);
                                               }}),
                                    OrientationExif(6, TiffByteOrder::Big));
    const Bytes png = WithPngExif(WritePng({.width = 3, .height = 2, .colorType = PNG_COLOR_TYPE_RGB, .samples = Ramp(18, 13)}),
                                  OrientationExif(8));
    const Bytes webp = WithWebpExif(WriteWithQt("webp", 3, 2, Colours(6), 100), OrientationExif(5), {.prefixed = true});
    // TIFF keeps the orientation as a tag in its own directory, so the writer takes the 7 directly
    // and no EXIF block is wrapped in.
    const Bytes tiff = WriteRgbTiff(3, 2, Colours(6), TiffByteOrder::Big, 7);
    // The first element names std::pair so that the braced ones after it can take its type. Each
    // picture is saved twice, for its decoder and, with the kind in its name, for the tags reader.
    for (const auto& [kind, bytes] : {std::pair{"jpeg", jpeg}, {"png", png}, {"webp", webp}, {"tiff", tiff}}) {
        Save(folder, kind, "exif-oriented", bytes);
        Save(folder, "tags", std::string(kind) + "-oriented", bytes);
    }
}

// Limit, hint flag, hint, then chunks as a length byte and the bytes (see fuzz_incr.cpp).
void SaveTransfers(const std::filesystem::path& folder)
{
    // Limit 16 and a hint of 6, which the chunks of 2, 3 and 1 bytes meet exactly; the closing 0
    // ends the transfer.
    Save(folder, "incr", "three-chunks", {0, 16, 1, 0, 0, 0, 6, 2, 'a', 'b', 3, 'c', 'd', 'e', 1, 'f', 0});
    // The flag is 0, yet the four hint bytes must still be there, since the target reads them
    // either way. 2 + 2 bytes just fit the limit of 4.
    Save(folder, "incr", "exactly-the-limit", {0, 4, 0, 0, 0, 0, 0, 2, 'a', 'b', 2, 'c', 'd', 0});
    // The first chunk fits; the second would make 3 + 2 = 5 against a limit of 4, so the refusal
    // comes in mid-transfer.
    Save(folder, "incr", "past-the-limit", {0, 4, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c', 2, 'd', 'e', 0});
    // The hint of 9 is over the limit of 4, so the target stops before it reads a chunk.
    Save(folder, "incr", "hint-over", {0, 4, 1, 0, 0, 0, 9, 1, 'a', 0});
    // The limit is 1 * 256 + 0 = 256, so size cannot be why 'b' is refused: only its coming after
    // the end marker can.
    Save(folder, "incr", "after-the-end", {1, 0, 0, 0, 0, 0, 0, 1, 'a', 0, 1, 'b'});
}

} // namespace

// The folder need not exist, as Save makes it with the kind's folder. A wrong argument count
// returns 2 before anything is written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    SavePngs(folder);
    SaveBmps(folder);
    SaveJpegs(folder);
    SaveQtPictures(folder);
    SaveTagged(folder);
    SaveTransfers(folder);
    return 0;
}

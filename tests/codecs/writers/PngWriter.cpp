// SPDX-License-Identifier: MIT
// Writes PNG fixtures with libpng.
#include "PngWriter.h"

#include <cstring>
#include <png.h>

namespace {

// Feeds rows to libpng, which hands the encoded bytes to AppendBytes, and that appends them to the
// vector registered as the io pointer. The overload taking samples wraps them in a fillRow and
// calls the other one, so both share a single path. Samples are passed through without packing or
// byte swapping: depths below 8 must arrive packed, and 16-bit samples high byte first.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void SetColours(png_structp png, png_infop info, const PngFixture& fixture)
{
    if (!fixture.palette.empty()) {
        std::vector<png_color> colours;
        for (std::uint32_t rgb : fixture.palette)
            colours.push_back({png_byte(rgb >> 16), png_byte(rgb >> 8), png_byte(rgb)});
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
    }
    // The alpha list may be shorter than the palette; PNG treats the remaining entries as opaque.
    if (!fixture.paletteAlpha.empty())
        png_set_tRNS(png, info, fixture.paletteAlpha.data(), int(fixture.paletteAlpha.size()), nullptr);
    if (!fixture.transparentColor.empty()) {
        png_color_16 colour{};
        const auto& c = fixture.transparentColor;
        colour.gray = c[0];
        // A single value is a gray level; three are red, green and blue, at the image's own bit
        // depth.
        if (c.size() == 3)
            colour.red = c[0], colour.green = c[1], colour.blue = c[2];
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
}

} // namespace

std::size_t PngRowBytes(const PngFixture& fixture)
{
    // Indexed by PNG colour type; 1 and 5 do not exist and hold 0. Adding 7 rounds up to whole
    // bytes: ten 1-bit gray pixels take (10 + 7) / 8 = 2 bytes.
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    return (std::size_t(fixture.width) * channels[fixture.colorType] * fixture.bitDepth + 7) / 8;
}

std::vector<std::uint8_t> WritePng(const PngFixture& header,
                                   const std::function<void(int y, std::uint8_t* row)>& fillRow)
{
    // No jump target is set: a fixture libpng refuses to write is a broken test, and libpng aborts.
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_compression_level(png, header.compressionLevel);
    if (header.filters != 0)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, header.filters);
    png_set_IHDR(png, info, header.width, header.height, header.bitDepth, header.colorType,
                 header.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Header and colours must be set before png_write_info, which writes them out ahead of the
    // image data.
    SetColours(png, info, header);
    png_write_info(png, info);
    // Interlacing takes seven passes, otherwise one. libpng wants the full rows in each pass and
    // picks out the pixels it needs, so fillRow must give the same row each time it is asked for
    // the same y.
    const int passes = png_set_interlace_handling(png);
    std::vector<std::uint8_t> row(PngRowBytes(header));
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < header.height; ++y) {
            fillRow(y, row.data());
            png_write_row(png, row.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> WritePng(const PngFixture& fixture)
{
    const std::size_t rowBytes = PngRowBytes(fixture);
    return WritePng(fixture, [&](int y, std::uint8_t* row) {
        // The samples must hold height times rowBytes bytes; the copy does not check.
        std::memcpy(row, fixture.samples.data() + y * rowBytes, rowBytes);
    });
}

// SPDX-License-Identifier: MIT
// Data that is no complete, valid picture is refused under every type, naming the type.
#include "BmpWriter.h"
#include "Exception.h"
#include "Decode.h"
#include "DecodeWhole.h"
#include "JpegWriter.h"
#include "PngChunks.h"
#include "PngWriter.h"
#include "QtWriter.h"

#include <climits>
#include <gtest/gtest.h>
#include <png.h>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Refusal {
    std::string description;
    std::string type;
    Bytes bytes;
};

Bytes Cut(Bytes bytes, std::size_t length)
{
    bytes.resize(length);
    return bytes;
}

Bytes Flip(Bytes bytes, std::size_t at)
{
    bytes.at(at) ^= 0x55;
    return bytes;
}

Bytes FixCrc(Bytes png, std::size_t chunk)
{
    FixPngCrc(png, chunk);
    return png;
}

Bytes SamplePng()
{
    const PngFixture header{.width = 16, .height = 16, .colorType = PNG_COLOR_TYPE_RGB};
    return WritePng(header, [](int y, std::uint8_t* row) {
        for (int i = 0; i < 48; ++i)
            row[i] = std::uint8_t(i * 5 + y * 11);
    });
}

Bytes SampleJpeg(bool progressive)
{
    JpegFixture fixture{.width = 32, .height = 32, .progressive = progressive};
    fixture.fillRow = [](int y, std::uint8_t* row) {
        for (int i = 0; i < 96; ++i)
            row[i] = std::uint8_t(i * 3 + y * 7);
    };
    return WriteJpeg(fixture);
}

BmpFixture SampleBmp()
{
    return {.width = 3, .height = 2, .rows = {Bytes(9, 0x40), Bytes(9, 0x80)}};
}

// A copy of the sample bitmap with one field changed.
template <typename Edit>
Bytes EditedBmp(Edit edit)
{
    BmpFixture fixture = SampleBmp();
    edit(fixture);
    return WriteBmp(fixture);
}

void AddEmptyAndGarbage(std::vector<Refusal>& refusals)
{
    const std::string garbage = "this is not a picture, just some text on the clipboard";
    for (const std::string& type : clipview::ClipboardImageTypes()) {
        refusals.push_back({"empty", type, {}});
        refusals.push_back({"text", type, Bytes(garbage.begin(), garbage.end())});
    }
    refusals.push_back({"a type no decoder reads", "image/svg+xml", SamplePng()});
}

void AddBrokenPngs(std::vector<Refusal>& refusals)
{
    const Bytes png = SamplePng();
    const std::size_t data = PngChunkAt(png, "IDAT");
    for (std::size_t length : {std::size_t(8), std::size_t(20), data + 20, png.size() - 12, png.size() - 1})
        refusals.push_back({"cut after " + std::to_string(length) + " bytes", "image/png", Cut(png, length)});
    refusals.push_back({"CRC of IHDR damaged", "image/png", Flip(png, 29)});
    refusals.push_back({"CRC of IDAT damaged", "image/png", Flip(png, data + 8 + PngChunkLength(png, data))});
    refusals.push_back({"deflate stream damaged under a valid CRC", "image/png", FixCrc(Flip(png, data + 20), data)});
    Bytes taller = png;
    taller[23] += 1;
    refusals.push_back({"rows missing from a complete stream", "image/png", FixCrc(taller, 8)});
    const Bytes palette = WritePng({.width = 1, .height = 1, .colorType = PNG_COLOR_TYPE_PALETTE, .samples = {0},
                                    .palette = {0xFF0000}, .paletteAlpha = {0x80}});
    refusals.push_back({"CRC of the ancillary tRNS damaged", "image/png", Flip(palette, PngChunkAt(palette, "tRNS") + 8)});
}

void AddBrokenJpegs(std::vector<Refusal>& refusals)
{
    const Bytes jpeg = SampleJpeg(false);
    for (std::size_t length : {std::size_t(2), std::size_t(150), jpeg.size() / 2, jpeg.size() - 2})
        refusals.push_back({"cut after " + std::to_string(length) + " bytes", "image/jpeg", Cut(jpeg, length)});
    const Bytes progressive = SampleJpeg(true);
    refusals.push_back({"progressive, cut in its later scans", "image/jpeg", Cut(progressive, progressive.size() * 3 / 4)});
    Bytes stray = jpeg;
    stray.insert(stray.begin() + 2, {0x12, 0x34});
    refusals.push_back({"stray bytes between segments", "image/jpeg", stray});
}

void AddBrokenBmps(std::vector<Refusal>& refusals)
{
    const Bytes bmp = WriteBmp(SampleBmp());
    for (std::size_t length : {std::size_t(1), std::size_t(10), std::size_t(30), bmp.size() - 1})
        refusals.push_back({"cut after " + std::to_string(length) + " bytes", "image/bmp", Cut(bmp, length)});
    const Bytes palette = WriteBmp(
        {.width = 1, .height = 1, .bitCount = 8, .palette = std::vector<std::uint32_t>(256, 0x102030), .rows = {{0}}});
    refusals.push_back({"cut in the palette", "image/bmp", Cut(palette, 14 + 40 + 100)});
    Bytes farOffset = bmp;
    farOffset[11] = 0x10;
    refusals.push_back({"pixel offset past the end", "image/bmp", farOffset});
    Bytes lowOffset = bmp;
    lowOffset[10] = 20;
    refusals.push_back({"pixel offset inside the headers", "image/bmp", lowOffset});
    const std::pair<const char*, void (*)(BmpFixture&)> edits[] = {
        {"zero width", [](BmpFixture& f) { f.width = 0; }},
        {"zero height", [](BmpFixture& f) { f.height = 0; }},
        {"negative width", [](BmpFixture& f) { f.width = -3; }},
        {"most negative height", [](BmpFixture& f) { f.height = INT_MIN; }},
        {"two planes", [](BmpFixture& f) { f.planes = 2; }},
        {"7 bits a pixel", [](BmpFixture& f) { f.bitCount = 7; }},
        {"unknown header size", [](BmpFixture& f) { f.headerSize = 41; }},
        {"run-length compressed", [](BmpFixture& f) { f.bitCount = 8, f.compression = 1, f.palette = {0}; }},
        {"unknown compression", [](BmpFixture& f) { f.compression = 9; }},
        {"bit fields on 24 bits", [](BmpFixture& f) { f.compression = 3, f.masks = {0xFF0000, 0xFF00, 0xFF}; }},
        {"overlapping masks", [](BmpFixture& f) { f.bitCount = 16, f.compression = 3, f.masks = {0xFF00, 0x0FF0, 0x000F}; }},
        {"mask with a gap", [](BmpFixture& f) { f.bitCount = 16, f.compression = 3, f.masks = {0xF00F, 0x0F00, 0x00F0}; }},
        {"mask beyond 16 bits", [](BmpFixture& f) { f.bitCount = 16, f.compression = 3, f.masks = {0xF0000, 0xF0, 0xF}; }},
        {"palette larger than 8 bits allow", [](BmpFixture& f) { f.bitCount = 8, f.colorsUsed = 300; }},
        {"pixel outside the palette",
         [](BmpFixture& f) { f.bitCount = 8, f.colorsUsed = 2, f.palette = {0, 0xFFFFFF}, f.rows = {{0, 1, 2}, {0, 0, 0}}; }},
    };
    for (const auto& [description, edit] : edits)
        refusals.push_back({description, "image/bmp", EditedBmp(edit)});
}

// Qt's TIFF and WebP readers refuse a cut stream themselves; its GIF reader does not (see the report).
void AddBrokenQtFormats(std::vector<Refusal>& refusals)
{
    std::vector<std::uint32_t> pixels(16 * 16);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | std::uint32_t(i * 0x010307);
    for (auto [type, format, quality] : {std::tuple{"image/tiff", "tiff", -1}, {"image/webp", "webp", 90}}) {
        const Bytes bytes = WriteWithQt(format, 16, 16, pixels, quality);
        refusals.push_back({"cut in half", type, Cut(bytes, bytes.size() / 2)});
    }
}

std::vector<Refusal> Refusals()
{
    std::vector<Refusal> refusals;
    AddEmptyAndGarbage(refusals);
    AddBrokenPngs(refusals);
    AddBrokenJpegs(refusals);
    AddBrokenBmps(refusals);
    AddBrokenQtFormats(refusals);
    return refusals;
}

TEST(RefusalTest, RefusesDataThatIsNoCompleteValidPicture)
{
    for (const Refusal& refusal : Refusals()) {
        const std::string what = refusal.type + ", " + refusal.description;
        try {
            DecodeWhole(refusal.type, refusal.bytes);
            ADD_FAILURE() << what << ": decoded";
        } catch (const EInvalidGraphic& error) {
            EXPECT_NE(error.Message().find(refusal.type), std::string::npos) << what << ": " << error.Message();
            ASSERT_NE(error.InnerException(), nullptr) << what;
            EXPECT_FALSE(error.InnerException()->Message().empty()) << what;
        }
    }
}

} // namespace

// SPDX-License-Identifier: MIT
// The fast PNG path decodes and refuses exactly as libpng's path does, fixture for fixture.
#include "Exception.h"
#include "PngChunks.h"
#include "PngDecoder.h"
#include "PictureLevels.h"
#include "PngFastPath.h"
#include "PngWithLibpng.h"
#include "TestPixels.h"
#include "VariedPng.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using clipview::PixelBuffer;

constexpr int kRgb = 2;
constexpr int kRgba = 6;

// A picture as stored: filtered rows of samples from a fixed sequence, so every filter type meets
// arbitrary bytes. `colours` small makes repeats, which a transparent colour can then match.
struct Picture {
    int width = 4;
    int height = 5;
    int colourType = kRgb;
    std::function<int(int y)> filterOf = [](int y) { return y % 5; };
    int colours = 256;
    int extraRows = 0; // rows more (or, negative, fewer) than the header states
};

Bytes Chunk(const char* type, const Bytes& data)
{
    Bytes png(8);
    InsertPngChunk(png, 8, type, data);
    return Bytes(png.begin() + 8, png.end());
}

Bytes BigEndian32(std::uint32_t value)
{
    return {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
}

Bytes Rows(const Picture& picture)
{
    const int bytesPerPixel = picture.colourType == kRgb ? 3 : 4;
    Bytes rows;
    std::uint32_t state = 7;
    for (int y = 0; y < picture.height + picture.extraRows; ++y) {
        rows.push_back(std::uint8_t(picture.filterOf(y)));
        for (int i = 0; i < picture.width * bytesPerPixel; ++i) {
            state = state * 1103515245u + 12345u;
            rows.push_back(std::uint8_t((state >> 16) % std::uint32_t(picture.colours) * 37));
        }
    }
    return rows;
}

Bytes Deflate(const Bytes& data, int windowBits = 15)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, data.size()));
    stream.next_in = const_cast<std::uint8_t*>(data.data());
    stream.avail_in = uInt(data.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

Bytes Header(const Picture& picture)
{
    Bytes header = BigEndian32(std::uint32_t(picture.width));
    const Bytes height = BigEndian32(std::uint32_t(picture.height));
    header.insert(header.end(), height.begin(), height.end());
    header.insert(header.end(), {8, std::uint8_t(picture.colourType), 0, 0, 0});
    return header;
}

// Signature and IHDR, then the given chunks; the caller adds IEND where it wants one.
Bytes Png(const Picture& picture, const std::vector<Bytes>& chunks)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const Bytes header = Chunk("IHDR", Header(picture));
    png.insert(png.end(), header.begin(), header.end());
    for (const Bytes& chunk : chunks)
        png.insert(png.end(), chunk.begin(), chunk.end());
    return png;
}

Bytes End()
{
    return Chunk("IEND", {});
}

Bytes Whole(const Picture& picture)
{
    return Png(picture, {Chunk("IDAT", Deflate(Rows(picture))), End()});
}

// What a decoder made of the data: its pixels, or its reason for refusing.
std::string Outcome(const std::function<PixelBuffer(std::span<const std::uint8_t>)>& decode, const Bytes& png)
{
    try {
        const PixelBuffer pixels = decode(png);
        return std::to_string(pixels.Width()) + "x" + std::to_string(pixels.Height()) + "\n" + HexPixels(pixels);
    } catch (const EInvalidGraphic& refusal) {
        return "refused: " + refusal.Message();
    }
}

struct Case {
    std::string description;
    Bytes png;
    bool fast; // whether the fast path, not libpng, is to decide
    int level = 0; // the halvings the decode for a 1 x 1 view stops at
};

// Whether the fast path decided: it decoded the picture or refused its size.
bool FastPathDecides(std::span<const std::uint8_t> png)
{
    Bytes copy(png.begin(), png.end());
    try {
        return clipview::DecodePngFast(std::span<std::uint8_t>(copy), 0, 0).has_value();
    } catch (const EInvalidGraphic&) {
        return true;
    }
}

// Decodes a copy, joining split image data within it. The bytes must be as they were after, so
// libpng finds them intact when the fast path leaves a picture to it, and a kept picture decodes
// again from them.
PixelBuffer DecodeInPlace(std::span<const std::uint8_t> png)
{
    Bytes copy(png.begin(), png.end());
    struct PutBack {
        const Bytes& copy;
        std::span<const std::uint8_t> png;
        ~PutBack() { EXPECT_TRUE(std::ranges::equal(copy, png)) << "the bytes were not put back"; }
    } check{copy, png};
    return clipview::DecodePng(std::span<std::uint8_t>(copy), 0, 0).pixels;
}

// round(c * a / 255) for each colour, alpha kept.
std::uint32_t Premultiplied(std::uint32_t pixel)
{
    const std::uint32_t alpha = pixel >> 24;
    std::uint32_t result = alpha << 24;
    for (int shift : {0, 8, 16})
        result |= ((pixel >> shift & 0xFF) * alpha * 2 + 255) / 510 << shift;
    return result;
}

// Each 2^level x 2^level block's rounded average of premultiplied pixels. A picture whose alpha
// is zero throughout counts as opaque.
std::vector<std::uint32_t> BlockAverages(const PixelBuffer& pixels, int level)
{
    const std::uint32_t opaque = AlphaRuleBits(pixels);
    const int side = 1 << level;
    std::vector<std::uint32_t> averages;
    for (int by = 0; by < pixels.Height() / side; ++by)
        for (int bx = 0; bx < pixels.Width() / side; ++bx) {
            std::uint32_t sums[4] = {};
            for (int y = by * side; y < (by + 1) * side; ++y)
                for (int x = bx * side; x < (bx + 1) * side; ++x) {
                    const std::uint32_t pixel = Premultiplied(PixelAt(pixels, x, y) | opaque);
                    for (int channel = 0; channel < 4; ++channel)
                        sums[channel] += pixel >> (8 * channel) & 0xFF;
                }
            std::uint32_t average = 0;
            for (int channel = 0; channel < 4; ++channel)
                average |= (sums[channel] + side * side / 2) / std::uint32_t(side * side) << (8 * channel);
            averages.push_back(average);
        }
    return averages;
}

// What the decode for a 1 x 1 view makes of the data: the picture as far reduced as it halves
// where the fast path reads it, whole elsewhere, as block averages, or the reason for refusing.
// The bytes must be as they were after.
std::string ReducedOutcome(const Bytes& png)
{
    Bytes copy = png;
    try {
        const clipview::ReducedPicture reduced = clipview::DecodePng(std::span<std::uint8_t>(copy), 1, 1);
        EXPECT_EQ(copy, png) << "the bytes were not put back";
        std::vector<std::uint32_t> premultiplied;
        for (int y = 0; y < reduced.pixels.Height(); ++y)
            for (int x = 0; x < reduced.pixels.Width(); ++x)
                premultiplied.push_back(Premultiplied(PixelAt(reduced.pixels, x, y)));
        return "level " + std::to_string(reduced.level) + "\n" + HexPixels(premultiplied, reduced.pixels.Width());
    } catch (const EInvalidGraphic& refusal) {
        return "refused: " + refusal.Message();
    }
}

// The same outcome from libpng's whole picture, reduced here.
std::string ReducedLibpngOutcome(const Case& c)
{
    try {
        const PixelBuffer whole = clipview::DecodePngWithLibpng(c.png);
        return "level " + std::to_string(c.level) + "\n"
               + HexPixels(BlockAverages(whole, c.level), whole.Width() >> c.level);
    } catch (const EInvalidGraphic& refusal) {
        return "refused: " + refusal.Message();
    }
}

// Whole outcomes where they are short; for a large picture, where they first part.
testing::AssertionResult SameOutcome(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    constexpr std::size_t kShort = 4000;
    if (actual.size() < kShort && expected.size() < kShort)
        return testing::AssertionFailure() << "\n  actual: " << actual << "\nexpected: " << expected;
    const auto at = std::ranges::mismatch(actual, expected).in1;
    const auto lineStart = std::find(std::make_reverse_iterator(at), actual.rend(), '\n').base();
    const auto wordStart = std::find_if(std::make_reverse_iterator(at), actual.rend(), [](char c) {
                               return c == ' ' || c == '\n';
                           }).base();
    const std::size_t from = std::size_t(wordStart - actual.begin());
    return testing::AssertionFailure() << "\nline " << std::count(actual.begin(), at, '\n') << ", word "
                                       << std::count(lineStart, at, ' ') << " differs\n  actual: "
                                       << actual.substr(from, 40) << "\nexpected: " << expected.substr(from, 40);
}

void ExpectSameAsLibpng(const Case& c)
{
    const std::string libpng = Outcome(clipview::DecodePngWithLibpng, c.png);
    EXPECT_TRUE(SameOutcome(Outcome(DecodeInPlace, c.png), libpng)) << c.description;
    EXPECT_TRUE(SameOutcome(ReducedOutcome(c.png), ReducedLibpngOutcome(c))) << c.description << ", reduced as it decodes";
    EXPECT_EQ(FastPathDecides(c.png), c.fast) << c.description;
}

std::string Name(int colourType)
{
    return colourType == kRgb ? "rgb" : "rgba";
}

TEST(PngFastPathTest, EveryWidthAndFilterDecodesAsLibpngDoes)
{
    // Each width with the halvings it and the height of 4 share.
    const struct {
        int width;
        int level;
    } widths[] = {{1, 0},  {2, 1},  {3, 0},  {4, 2},  {5, 0},  {6, 1},  {7, 0},  {8, 2}, {9, 0},
                  {10, 1}, {11, 0}, {12, 2}, {13, 0}, {14, 1}, {15, 0}, {16, 2}, {17, 0}};
    for (int colourType : {kRgb, kRgba})
        for (const auto& [width, level] : widths)
            for (int filter = 0; filter <= 5; ++filter) {
                // Filter 5 stands for a different filter on each row.
                const auto filterOf = [filter](int y) { return filter < 5 ? filter : (y * 3 + 1) % 5; };
                const Picture picture{.width = width, .height = 4, .colourType = colourType, .filterOf = filterOf};
                ExpectSameAsLibpng({Name(colourType) + " width " + std::to_string(width) + " filter "
                                        + std::to_string(filter),
                                    Whole(picture), true, level});
            }
}

Bytes WithIdat(const Picture& picture, const Bytes& stream)
{
    return Png(picture, {Chunk("IDAT", stream), End()});
}

Bytes Flip(Bytes bytes, std::size_t at)
{
    bytes.at(at) ^= 0x55;
    return bytes;
}

Bytes Append(Bytes bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

// The picture's rows unfiltered, each alpha zero: what some programs put on the clipboard.
Bytes ZeroAlpha(Picture picture)
{
    picture.filterOf = [](int) { return 0; };
    Bytes rows = Rows(picture);
    const std::size_t stride = 1 + 4 * std::size_t(picture.width);
    for (std::size_t row = 0; row < rows.size(); row += stride)
        for (std::size_t alpha = row + 4; alpha < row + stride; alpha += 4)
            rows[alpha] = 0;
    return rows;
}

std::vector<Case> Variants()
{
    const Picture rgb{.width = 6, .height = 4, .colours = 2};
    const Picture rgba{.width = 6, .height = 4, .colourType = kRgba};
    const Bytes rows = Rows(rgb);
    const Bytes stream = Deflate(rows);
    const Bytes idat = Chunk("IDAT", stream);
    // The first sample row's first pixel: with two sample values, many pixels repeat it.
    const Bytes colour = {0, rows[1], 0, rows[2], 0, rows[3]};
    // Only the first pixel has the transparent colour; the others differ from it in one channel.
    const Picture near{.width = 4, .height = 1};
    const Bytes nearIdat = Chunk("IDAT", Deflate({0, 10, 20, 30, 20, 10, 30, 10, 20, 31, 11, 20, 30}));
    const Bytes half1(stream.begin(), stream.begin() + 5);
    const Bytes half2(stream.begin() + 5, stream.end());
    // 1000 x 700 halves twice.
    const Bytes variedRgb = WriteVariedPng(1000, 700, kRgb);
    const Bytes variedRgba = WriteVariedPng(1000, 700, kRgba);
    return {
        {"tRNS makes a colour transparent", Png(rgb, {Chunk("tRNS", colour), idat, End()}), true, 1},
        {"tRNS colour and its near neighbours", Png(near, {Chunk("tRNS", {0, 10, 0, 20, 0, 30}), nearIdat, End()}), true},
        {"tRNS naming no pixel's colour", Png(rgb, {Chunk("tRNS", {0, 1, 0, 2, 0, 3}), idat, End()}), true, 1},
        {"tRNS sample over 255", Png(rgb, {Chunk("tRNS", {1, rows[1], 0, rows[2], 0, rows[3]}), idat, End()}), false},
        {"tRNS of the wrong length", Png(rgb, {Chunk("tRNS", {0, 1, 0, 2}), idat, End()}), false},
        {"tRNS twice", Png(rgb, {Chunk("tRNS", colour), Chunk("tRNS", {0, 1, 0, 2, 0, 3}), idat, End()}), false},
        {"tRNS after IDAT", Png(rgb, {idat, Chunk("tRNS", colour), End()}), false},
        {"tRNS on rgba", Png(rgba, {Chunk("tRNS", colour), Chunk("IDAT", Deflate(Rows(rgba))), End()}), false},
        {"IDAT split in two", Png(rgb, {Chunk("IDAT", half1), Chunk("IDAT", half2), End()}), true, 1},
        {"IDAT split in three, an empty one between", Png(rgb, {Chunk("IDAT", half1), Chunk("IDAT", {}), Chunk("IDAT", half2), End()}), true, 1},
        {"IDAT split in two, bad adler32", Png(rgb, {Chunk("IDAT", half1), Chunk("IDAT", Flip(half2, half2.size() - 1)), End()}), false},
        {"IDAT split in two, bytes after the zlib stream", Png(rgb, {Chunk("IDAT", half1), Chunk("IDAT", Append(half2, {0})), End()}), false},
        {"IDAT split by another chunk", Png(rgb, {Chunk("IDAT", half1), Chunk("tEXt", {'a', 0}), Chunk("IDAT", half2), End()}), false},
        {"empty IDAT first", Png(rgb, {Chunk("IDAT", {}), idat, End()}), true, 1},
        {"ancillary chunks before and after", Png(rgb, {Chunk("gAMA", BigEndian32(45455)), idat, Chunk("tEXt", {'a', 0}), End()}), true, 1},
        {"unknown ancillary chunk", Png(rgb, {Chunk("zzZz", {1, 2}), idat, End()}), true, 1},
        {"unknown critical chunk", Png(rgb, {Chunk("ZZZZ", {1, 2}), idat, End()}), false},
        {"suggested palette", Png(rgb, {Chunk("PLTE", {1, 2, 3}), idat, End()}), false},
        {"empty suggested palette", Png(rgb, {Chunk("PLTE", {}), idat, End()}), false},
        {"second IHDR", Png(rgb, {Chunk("IHDR", Header(rgb)), idat, End()}), false},
        {"no IDAT", Png(rgb, {End()}), false},
        {"no IEND", Png(rgb, {idat}), false},
        {"IEND with data", Png(rgb, {idat, Chunk("IEND", {0})}), false},
        {"data after IEND", Append(Whole(rgb), {1, 2, 3}), true, 1},
        {"unknown filter type", Whole({.filterOf = [](int y) { return y == 2 ? 5 : 1; }}), false},
        {"one row too few", Whole({.extraRows = -1}), false},
        {"one row too many", Whole({.extraRows = 1}), false},
        {"one byte too few", WithIdat(rgb, Deflate(Bytes(rows.begin(), rows.end() - 1))), false},
        {"one byte too many", WithIdat(rgb, Deflate(Append(rows, {0}))), false},
        {"bytes after the zlib stream", WithIdat(rgb, Append(stream, {0, 0})), false},
        {"an IDAT after the zlib stream", Png(rgb, {idat, Chunk("IDAT", {0}), End()}), false},
        {"bad adler32", WithIdat(rgb, Flip(stream, stream.size() - 1)), false},
        {"zlib stream cut before its checksum", WithIdat(rgb, Bytes(stream.begin(), stream.end() - 4)), false},
        {"preset dictionary flag", WithIdat(rgb, Flip(stream, 1)), false},
        {"small zlib window", WithIdat(rgb, Deflate(rows, 9)), true, 1},
        {"alpha zero throughout", WithIdat(rgba, Deflate(ZeroAlpha(rgba))), true, 1},
        {"width over the limit", Whole({.width = 32769, .height = 1}), false},
        {"over the pixel limit", Whole({.width = 32768, .height = 16385, .extraRows = -16384}), true},
        {"large rgb picture, every filter, image data in uneven chunks", variedRgb, true, 2},
        {"large rgba picture, every filter, image data in uneven chunks", variedRgba, true, 2},
    };
}

TEST(PngFastPathTest, VariedPictureCallsForEveryFilter)
{
    for (int colourType : {kRgb, kRgba})
        EXPECT_EQ(PngFilterTypes(WriteVariedPng(1000, 700, colourType)), (std::set<int>{0, 1, 2, 3, 4}))
            << Name(colourType);
}

TEST(PngFastPathTest, ChunksAndStreamsDecodeOrAreRefusedAsLibpngDoes)
{
    for (const Case& c : Variants())
        ExpectSameAsLibpng(c);
}

// Every cut, a damaged byte anywhere in the zlib stream (CRC kept right, so the stream itself is at
// fault), and a damaged CRC in each chunk.
TEST(PngFastPathTest, DamagedDataIsRefusedAsLibpngRefusesIt)
{
    for (int colourType : {kRgb, kRgba}) {
        const Picture picture{.width = 6, .height = 4, .colourType = colourType};
        Bytes png = Png(picture, {Chunk("tEXt", {'a', 0, 'b'}), Chunk("IDAT", Deflate(Rows(picture))), End()});
        const std::string name = Name(colourType);
        for (std::size_t length = 0; length < png.size(); ++length)
            ExpectSameAsLibpng({name + " cut at " + std::to_string(length), Bytes(png.begin(), png.begin() + std::ptrdiff_t(length)), false});
        const std::size_t idat = PngChunkAt(png, "IDAT");
        for (std::size_t at = idat + 8; at < idat + 8 + PngChunkLength(png, idat); ++at) {
            Bytes damaged = Flip(png, at);
            FixPngCrc(damaged, idat);
            ExpectSameAsLibpng({name + " stream byte " + std::to_string(at) + " damaged", damaged, false});
        }
        for (const char* type : {"IHDR", "tEXt", "IDAT", "IEND"}) {
            const std::size_t chunk = PngChunkAt(png, type);
            ExpectSameAsLibpng({name + " " + type + " CRC damaged", Flip(png, chunk + 8 + PngChunkLength(png, chunk)), false});
        }
    }
}

} // namespace

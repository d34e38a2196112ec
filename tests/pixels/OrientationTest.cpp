// SPDX-License-Identifier: MIT
// Turning stored pixels upright: each of the eight orientations, in each pixel format, against
// the EXIF definitions spelled out on six pixels, and against mirrors and a transpose composed
// by hand on a picture large enough to span several tiles.
#include "Orientation.h"
#include "TestPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace clipview {
namespace {

// Pixels as rows of words, the way a test states them.
using Grid = std::vector<std::vector<std::uint32_t>>;

constexpr PixelFormat kFormats[] = {PixelFormat::Argb32, PixelFormat::Argb32Premultiplied, PixelFormat::Rgb24,
                                    PixelFormat::Rgba32};

const char* Name(PixelFormat format)
{
    constexpr const char* kNames[] = {"Argb32", "Argb32Premultiplied", "Rgb24", "Rgba32"};
    return kNames[int(format)];
}

// Opaque in Rgb24, which keeps no alpha; premultiplied words keep colour within alpha.
std::uint32_t Storable(std::uint32_t pixel, PixelFormat format)
{
    if (format == PixelFormat::Rgb24)
        return pixel | 0xFF000000u;
    if (format == PixelFormat::Argb32Premultiplied) {
        const std::uint32_t alpha = pixel >> 24;
        auto at = [&](int shift) { return std::min(pixel >> shift & 0xFF, alpha) << shift; };
        return alpha << 24 | at(16) | at(8) | at(0);
    }
    return pixel;
}

PixelBuffer Stored(const Grid& grid, PixelFormat format)
{
    PixelBuffer pixels(int(grid[0].size()), int(grid.size()), format);
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x) {
            const std::uint32_t pixel = grid[std::size_t(y)][std::size_t(x)];
            std::uint8_t* at = pixels.RowBytes(y);
            if (format == PixelFormat::Rgb24) {
                const std::uint8_t rgb[] = {std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel)};
                std::memcpy(at + 3 * x, rgb, 3);
            } else if (format == PixelFormat::Rgba32) {
                const std::uint8_t rgba[] = {std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel),
                                             std::uint8_t(pixel >> 24)};
                std::memcpy(at + 4 * x, rgba, 4);
            } else {
                std::memcpy(at + 4 * x, &pixel, 4);
            }
        }
    return pixels;
}

Grid Read(const PixelBuffer& pixels)
{
    Grid grid(std::size_t(pixels.Height()), std::vector<std::uint32_t>(std::size_t(pixels.Width())));
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            grid[std::size_t(y)][std::size_t(x)] = PixelAt(pixels, x, y);
    return grid;
}

std::string Show(const Grid& grid)
{
    std::vector<std::uint32_t> words;
    for (const auto& row : grid)
        words.insert(words.end(), row.begin(), row.end());
    return HexPixels(words, int(grid[0].size()));
}

// Six pixels told apart by every channel, alpha included.
constexpr std::uint32_t kA = 0xFF102030, kB = 0x80405060, kC = 0xC0708090, kD = 0x40A0B0C0, kE = 0xE0D0E0F0,
                        kF = 0x20F01080;

struct Case {
    Orientation orientation;
    Grid upright; // of the stored picture kA kB kC / kD kE kF
    const char* what;
};

// What EXIF says each value means, as the first stored row and column land on screen.
const Case kCases[] = {
    {Orientation::Upright, {{kA, kB, kC}, {kD, kE, kF}}, "1: row 0 at the top, column 0 at the left"},
    {Orientation::Mirror, {{kC, kB, kA}, {kF, kE, kD}}, "2: row 0 at the top, column 0 at the right"},
    {Orientation::Rotate180, {{kF, kE, kD}, {kC, kB, kA}}, "3: row 0 at the bottom, column 0 at the right"},
    {Orientation::Flip, {{kD, kE, kF}, {kA, kB, kC}}, "4: row 0 at the bottom, column 0 at the left"},
    {Orientation::Transpose, {{kA, kD}, {kB, kE}, {kC, kF}}, "5: row 0 at the left, column 0 at the top"},
    {Orientation::Rotate90Clockwise, {{kD, kA}, {kE, kB}, {kF, kC}}, "6: row 0 at the right, column 0 at the top"},
    {Orientation::Transverse, {{kF, kC}, {kE, kB}, {kD, kA}}, "7: row 0 at the right, column 0 at the bottom"},
    {Orientation::Rotate90CounterClockwise, {{kC, kF}, {kB, kE}, {kA, kD}}, "8: row 0 at the left, column 0 at the bottom"},
};

Grid InFormat(const Grid& grid, PixelFormat format)
{
    Grid out = grid;
    for (auto& row : out)
        for (std::uint32_t& pixel : row)
            pixel = Storable(pixel, format);
    return out;
}

TEST(Orientation, EachValueTurnsAsExifDefinesIt)
{
    const Grid stored = {{kA, kB, kC}, {kD, kE, kF}};
    for (const PixelFormat format : kFormats)
        for (const Case& test : kCases) {
            const PixelBuffer turned = TurnedUpright(Stored(InFormat(stored, format), format), test.orientation);
            EXPECT_EQ(turned.Format(), format) << Name(format) << ", " << test.what;
            EXPECT_EQ(Show(Read(turned)), Show(InFormat(test.upright, format))) << Name(format) << ", " << test.what;
        }
}

Grid Mirrored(const Grid& grid)
{
    Grid out = grid;
    for (auto& row : out)
        std::reverse(row.begin(), row.end());
    return out;
}

Grid Flipped(const Grid& grid)
{
    return Grid(grid.rbegin(), grid.rend());
}

Grid Transposed(const Grid& grid)
{
    Grid out(grid[0].size(), std::vector<std::uint32_t>(grid.size()));
    for (std::size_t y = 0; y < grid.size(); ++y)
        for (std::size_t x = 0; x < grid[0].size(); ++x)
            out[x][y] = grid[y][x];
    return out;
}

// Odd sides past two tiles of 64, so partial tiles, the middle row of a half turn and the
// middle column of a mirror all occur.
TEST(Orientation, LargePicturesMatchMirrorsAndATransposeComposedByHand)
{
    const std::vector<std::pair<Orientation, std::function<Grid(const Grid&)>>> compositions = {
        {Orientation::Upright, [](const Grid& g) { return g; }},
        {Orientation::Mirror, Mirrored},
        {Orientation::Rotate180, [](const Grid& g) { return Mirrored(Flipped(g)); }},
        {Orientation::Flip, Flipped},
        {Orientation::Transpose, Transposed},
        {Orientation::Rotate90Clockwise, [](const Grid& g) { return Mirrored(Transposed(g)); }},
        {Orientation::Transverse, [](const Grid& g) { return Mirrored(Flipped(Transposed(g))); }},
        {Orientation::Rotate90CounterClockwise, [](const Grid& g) { return Flipped(Transposed(g)); }},
    };
    std::minstd_rand random(11);
    Grid stored(67, std::vector<std::uint32_t>(151));
    for (auto& row : stored)
        for (std::uint32_t& pixel : row)
            pixel = std::uint32_t(random()) ^ std::uint32_t(random()) << 16;
    for (const PixelFormat format : kFormats) {
        const Grid inFormat = InFormat(stored, format);
        for (const auto& [orientation, compose] : compositions) {
            const Grid expected = compose(inFormat);
            const Grid actual = Read(TurnedUpright(Stored(inFormat, format), orientation));
            ASSERT_EQ(actual.size(), expected.size()) << Name(format) << ", orientation " << int(orientation);
            EXPECT_TRUE(actual == expected) << Name(format) << ", orientation " << int(orientation);
        }
    }
}

// Upright pixels cost nothing, and a mirror or a half turn no new memory.
TEST(Orientation, OnlyQuarterTurnsTakeNewMemory)
{
    for (const Orientation orientation : {Orientation::Upright, Orientation::Mirror, Orientation::Rotate180, Orientation::Flip}) {
        PixelBuffer stored(5, 3, PixelFormat::Rgb24);
        const std::uint8_t* memory = stored.Bytes();
        EXPECT_EQ(TurnedUpright(std::move(stored), orientation).Bytes(), memory) << int(orientation);
    }
}

} // namespace
} // namespace clipview

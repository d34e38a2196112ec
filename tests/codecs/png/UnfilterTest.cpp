// SPDX-License-Identifier: MIT
// Unfiltering in vector lanes gives exactly the bytes of the byte-by-byte definition: row by
// row, and in whole pictures libpng wrote with each filter and decodes itself.
#include "TestPixels.h"
#include "PngFastPath.h"
#include "PngRows.h"
#include "PngWithLibpng.h"
#include "PngWriter.h"
#include "UnfilterReference.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <png.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using clipview::PixelBuffer;
using clipview::RowLanes;

// Odd widths leave every kind of tail after whole vectors, for both pixel sizes.
constexpr int kWidths[] = {1, 2, 3, 5, 15, 16, 17, 33, 1023};

// Bytes after a row that unfiltering must leave alone.
constexpr std::size_t kGuardBytes = 32;

// What rows are made of. A few small values make Paeth's distances tie often, so its tie order is
// checked, not only its nearest neighbour. Runs of one pixel, as on screens, are where Paeth
// predicts from the left alone. The first row of a picture has zeros above it.
enum class Content { Noise, FewValues, Runs, FirstRow };

Bytes RandomBytes(std::mt19937& random, std::size_t size, Content content, int bytesPerPixel)
{
    static constexpr std::uint8_t kFew[] = {0, 1, 2, 3};
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes)
        byte = content == Content::FewValues ? kFew[random() % std::size(kFew)] : std::uint8_t(random());
    if (content == Content::Runs)
        for (std::size_t at = std::size_t(bytesPerPixel); at < size;) {
            const std::size_t run = std::size_t(bytesPerPixel) * (1 + random() % 24);
            for (const std::size_t end = std::min(at + run, size); at < end; ++at)
                bytes[at] = bytes[at - std::size_t(bytesPerPixel)];
            at += std::size_t(bytesPerPixel);
        }
    return bytes;
}

std::string ContentName(Content content)
{
    switch (content) {
    case Content::Noise: return "noise";
    case Content::FewValues: return "few values";
    case Content::Runs: return "runs";
    case Content::FirstRow: return "first row";
    }
    return "";
}

// Where two byte strings first differ, or nothing when they are equal.
using ::FirstDifference;

std::string FirstDifference(const Bytes& actual, const Bytes& expected)
{
    const auto [a, e] = std::ranges::mismatch(actual, expected);
    if (a == actual.end() && e == expected.end())
        return "";
    return "byte " + std::to_string(a - actual.begin()) + ": " + std::to_string(*a) + " instead of " + std::to_string(*e);
}

// SSE2 always; SSE4.1 where this processor has it, as the program would use it.
std::vector<RowLanes> LanesToTry()
{
    if (clipview::ProcessorRowLanes() == RowLanes::Sse41)
        return {RowLanes::Sse2, RowLanes::Sse41};
    return {RowLanes::Sse2};
}

TEST(UnfilterTest, RowsMatchTheByteByByteDefinition)
{
    std::mt19937 random(1);
    for (RowLanes lanes : LanesToTry())
        for (Content content : {Content::Noise, Content::FewValues, Content::Runs, Content::FirstRow})
            for (int bytesPerPixel : {1, 2, 3, 4, 6, 8})
                for (int width : kWidths)
                    for (int filter = 0; filter <= 4; ++filter) {
                        const std::size_t size = std::size_t(width) * std::size_t(bytesPerPixel);
                        // The filter type, the samples, then bytes that must stay as they are.
                        Bytes row = RandomBytes(random, 1 + size + kGuardBytes, content, bytesPerPixel);
                        row[0] = std::uint8_t(filter);
                        // Exactly one row, so a read past its end shows under the sanitizers.
                        const Bytes above = content == Content::FirstRow
                                                ? Bytes(size)
                                                : RandomBytes(random, size, content, bytesPerPixel);
                        Bytes expected = row;
                        ASSERT_TRUE(UnfilterRowByteByByte(expected.data(), above.data(), width, bytesPerPixel));
                        ASSERT_TRUE(clipview::UnfilterRow(row.data(), above.data(), width, bytesPerPixel, lanes));
                        EXPECT_EQ(FirstDifference(row, expected), "")
                            << (lanes == RowLanes::Sse41 ? "SSE4.1" : "SSE2") << ", filter " << filter << ", "
                            << bytesPerPixel << " bytes a pixel, width " << width << ", " << ContentName(content);
                    }
}

// The fast path's whole picture, from a copy: it works within the bytes it is given.
std::optional<PixelBuffer> DecodeFast(Bytes png)
{
    std::optional<clipview::ReducedPicture> picture = clipview::DecodePngFast(png, 0, 0);
    return picture ? std::optional<PixelBuffer>(std::move(picture->pixels)) : std::nullopt;
}

// The picture's rows take turns at noise, few values and runs, so each filter meets all three.
PngFixture Picture(std::mt19937& random, int width, int colorType, int filters)
{
    PngFixture fixture{.width = width, .height = 6, .colorType = colorType};
    fixture.filters = filters;
    for (int y = 0; y < fixture.height; ++y) {
        const Content content = std::array{Content::Noise, Content::FewValues, Content::Runs}[y % 3];
        const Bytes row = RandomBytes(random, PngRowBytes(fixture), content, colorType == PNG_COLOR_TYPE_RGB ? 3 : 4);
        fixture.samples.insert(fixture.samples.end(), row.begin(), row.end());
    }
    return fixture;
}

TEST(UnfilterTest, PicturesWrittenWithEachFilterDecodeAsLibpngDecodesThem)
{
    std::mt19937 random(2);
    for (int filters : {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH, PNG_ALL_FILTERS})
        for (int colorType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA})
            for (int width : kWidths) {
                const Bytes png = WritePng(Picture(random, width, colorType, filters));
                const std::optional<PixelBuffer> fast = DecodeFast(png);
                const std::string description = "filters " + std::to_string(filters) + ", colour type "
                                                + std::to_string(colorType) + ", width " + std::to_string(width);
                ASSERT_TRUE(fast) << description;
                EXPECT_EQ(FirstDifference(*fast, clipview::DecodePngWithLibpng(png)), "") << description;
            }
}

} // namespace

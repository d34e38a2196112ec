// SPDX-License-Identifier: MIT
// Renders and compares pixels for the tests.
#include "TestPixels.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Reduces a pixel of any buffer format to one 0xAARRGGBB word, on which the rendering, the
// comparison and the alpha rule all build. Buffers of different formats can therefore be compared
// directly. Premultiplied pixels are returned as stored, without dividing the alpha out, so they
// match straight ones only where the two forms coincide. Coordinates are not checked here.
std::uint32_t PixelAt(const clipview::PixelBuffer& pixels, int x, int y)
{
    const std::uint8_t* row = pixels.RowBytes(y);
    switch (pixels.Format()) {
    case clipview::PixelFormat::Rgb24: {
        const std::uint8_t* rgb = row + std::size_t(x) * 3;
        // Rgb24 has no alpha and reads as opaque, so the alpha rule never applies to it.
        return 0xFF000000u | std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
    }
    case clipview::PixelFormat::Rgba32: {
        const std::uint8_t* rgba = row + std::size_t(x) * 4;
        return std::uint32_t(rgba[3]) << 24 | std::uint32_t(rgba[0]) << 16 | std::uint32_t(rgba[1]) << 8 | rgba[2];
    }
    case clipview::PixelFormat::Argb32:
    case clipview::PixelFormat::Argb32Premultiplied: break;
    }
    std::uint32_t pixel;
    // Both ARGB formats keep a pixel as a native 32-bit word; memcpy reads it without relying on
    // the row's alignment.
    std::memcpy(&pixel, row + std::size_t(x) * 4, sizeof pixel);
    return pixel;
}

std::string HexPixels(const std::vector<std::uint32_t>& pixels, int width)
{
    std::string text;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        char word[12];
        std::snprintf(word, sizeof word, "%08x", pixels[i]);
        text += word;
        // Ends the line after each width pixels; width must not be 0 unless the list is empty.
        text += (i + 1) % std::size_t(width) == 0 ? "\n" : " ";
    }
    return text;
}

std::string HexPixels(const clipview::PixelBuffer& pixels)
{
    std::vector<std::uint32_t> words;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            words.push_back(PixelAt(pixels, x, y));
    return HexPixels(words, pixels.Width());
}

std::uint32_t AlphaRuleBits(const clipview::PixelBuffer& pixels)
{
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            if ((PixelAt(pixels, x, y) >> 24) != 0)
                return 0;
    return 0xFF000000u;
}

void ApplyAlphaRule(clipview::PixelBuffer& words)
{
    // Worked out before any pixel changes: once the first one became opaque, the rule would no
    // longer hold for the rest.
    const std::uint32_t bits = AlphaRuleBits(words);
    for (int y = 0; y < words.Height(); ++y)
        for (int x = 0; x < words.Width(); ++x)
            words.Row(y)[x] |= bits;
}

bool PixelNear(std::uint32_t actual, std::uint32_t expected, int tolerance)
{
    // Each channel is widened to int first, so that 0x10 against 0x12 gives -2 and not a huge
    // unsigned value. Alpha is compared like the colours.
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int(actual >> shift & 0xFF) - int(expected >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

std::string FirstDifference(const clipview::PixelBuffer& actual, const clipview::PixelBuffer& expected)
{
    // Sizes come first, because the loop reads expected at actual's coordinates.
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
        return "size differs";
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x)
            if (PixelAt(actual, x, y) != PixelAt(expected, x, y)) {
                char text[64];
                std::snprintf(text, sizeof text, "pixel %d,%d: %08x instead of %08x", x, y, PixelAt(actual, x, y),
                              PixelAt(expected, x, y));
                return text;
            }
    return "";
}

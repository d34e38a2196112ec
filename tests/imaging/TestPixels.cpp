// SPDX-License-Identifier: MIT
// Renders and compares pixels for the tests.
#include "TestPixels.h"

#include <cstdio>
#include <cstdlib>

std::string HexPixels(const std::vector<std::uint32_t>& pixels, int width)
{
    std::string text;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        char word[12];
        std::snprintf(word, sizeof word, "%08x", pixels[i]);
        text += word;
        text += (i + 1) % std::size_t(width) == 0 ? "\n" : " ";
    }
    return text;
}

std::string HexPixels(const clipview::PixelBuffer& pixels)
{
    std::vector<std::uint32_t> words;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            words.push_back(pixels.Pixel(x, y));
    return HexPixels(words, pixels.Width());
}

bool PixelNear(std::uint32_t actual, std::uint32_t expected, int tolerance)
{
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int(actual >> shift & 0xFF) - int(expected >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

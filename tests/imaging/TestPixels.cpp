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
    const std::uint32_t* first = pixels.Data();
    const std::vector<std::uint32_t> words(first, first + std::size_t(pixels.Width()) * pixels.Height());
    return HexPixels(words, pixels.Width());
}

bool PixelNear(std::uint32_t actual, std::uint32_t expected, int tolerance)
{
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int(actual >> shift & 0xFF) - int(expected >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

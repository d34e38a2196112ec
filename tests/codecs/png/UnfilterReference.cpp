// SPDX-License-Identifier: MIT
// PNG unfiltering byte by byte, the fast path's own code before it worked in vector lanes.
#include "UnfilterReference.h"

#include <cstddef>
#include <cstdlib>

namespace {

// The byte size is a template argument so the compiler unrolls each pixel's channels.
template <int Bpp>
void UnfilterSub(std::uint8_t* row, std::size_t size)
{
    for (std::size_t i = Bpp; i < size; ++i)
        row[i] = std::uint8_t(row[i] + row[i - Bpp]);
}

void UnfilterUp(std::uint8_t* row, const std::uint8_t* above, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        row[i] = std::uint8_t(row[i] + above[i]);
}

template <int Bpp>
void UnfilterAverage(std::uint8_t* row, const std::uint8_t* above, std::size_t size)
{
    for (std::size_t i = 0; i < Bpp; ++i)
        row[i] = std::uint8_t(row[i] + (above[i] >> 1));
    for (std::size_t i = Bpp; i < size; ++i)
        row[i] = std::uint8_t(row[i] + ((row[i - Bpp] + above[i]) >> 1));
}

// The neighbour among left, above and upper-left nearest to left + above - upperLeft, ties
// going in that order.
std::uint8_t PaethPredictor(int left, int above, int upperLeft)
{
    const int p = above - upperLeft;
    const int q = left - upperLeft;
    const int pa = std::abs(p);
    const int pb = std::abs(q);
    const int pc = std::abs(p + q);
    if (pa <= pb && pa <= pc)
        return std::uint8_t(left);
    return std::uint8_t(pb <= pc ? above : upperLeft);
}

template <int Bpp>
void UnfilterPaeth(std::uint8_t* row, const std::uint8_t* above, std::size_t size)
{
    for (std::size_t i = 0; i < Bpp; ++i)
        row[i] = std::uint8_t(row[i] + above[i]);
    for (std::size_t i = Bpp; i < size; ++i)
        row[i] = std::uint8_t(row[i] + PaethPredictor(row[i - Bpp], above[i], above[i - Bpp]));
}

template <int Bpp>
bool Unfilter(std::uint8_t filter, std::uint8_t* samples, const std::uint8_t* above, std::size_t size)
{
    switch (filter) {
    case 0: return true;
    case 1: UnfilterSub<Bpp>(samples, size); return true;
    case 2: UnfilterUp(samples, above, size); return true;
    case 3: UnfilterAverage<Bpp>(samples, above, size); return true;
    case 4: UnfilterPaeth<Bpp>(samples, above, size); return true;
    default: return false;
    }
}

} // namespace

bool UnfilterRowByteByByte(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel)
{
    const std::size_t size = std::size_t(width) * std::size_t(bytesPerPixel);
    switch (bytesPerPixel) {
    case 1: return Unfilter<1>(row[0], row + 1, above, size);
    case 2: return Unfilter<2>(row[0], row + 1, above, size);
    case 3: return Unfilter<3>(row[0], row + 1, above, size);
    case 4: return Unfilter<4>(row[0], row + 1, above, size);
    case 6: return Unfilter<6>(row[0], row + 1, above, size);
    default: return Unfilter<8>(row[0], row + 1, above, size);
    }
}

// Unfiltering for the PNG fast path.
#include "PngRows.h"

#include <cstddef>
#include <cstring>
#include <emmintrin.h>

namespace clipview {

namespace {

// Sub, Average and Paeth predict a pixel from the one left of it, so they go a pixel at a time:
// its channels in 16-bit lanes, the pixel size a template argument. A pixel past the row's
// start, like its upper-left neighbour, is zero.
// Three bytes go through a register one by one: a three-byte copy would pass through the stack
// and stall the next pixel, which waits for this one.
template <int Bpp>
__m128i LoadPixel(const std::uint8_t* bytes)
{
    std::uint32_t value;
    if constexpr (Bpp == 4)
        std::memcpy(&value, bytes, 4);
    else
        value = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16;
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(value)), _mm_setzero_si128());
}

// Adds the predictor to the stored differences, keeps each sum's low byte, writes the pixel
// and returns it as the next one's left neighbour.
template <int Bpp>
__m128i AddPredictor(std::uint8_t* bytes, __m128i predictor)
{
    const __m128i pixel = _mm_and_si128(_mm_add_epi16(LoadPixel<Bpp>(bytes), predictor), _mm_set1_epi16(0xFF));
    const auto value = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(pixel, pixel)));
    if constexpr (Bpp == 4) {
        std::memcpy(bytes, &value, 4);
    } else {
        bytes[0] = std::uint8_t(value);
        bytes[1] = std::uint8_t(value >> 8);
        bytes[2] = std::uint8_t(value >> 16);
    }
    return pixel;
}

template <int Bpp>
void UnfilterSub(std::uint8_t* row, std::size_t size)
{
    __m128i left = _mm_setzero_si128();
    for (std::size_t i = 0; i < size; i += Bpp)
        left = AddPredictor<Bpp>(row + i, left);
}

// Sixteen bytes at a time: the compiler cannot tell that the two rows never overlap.
void UnfilterUp(std::uint8_t* row, const std::uint8_t* above, std::size_t size)
{
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i sum = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), sum);
    }
    for (; i < size; ++i)
        row[i] = std::uint8_t(row[i] + above[i]);
}

template <int Bpp>
void UnfilterAverage(std::uint8_t* row, const std::uint8_t* above, std::size_t size)
{
    __m128i left = _mm_setzero_si128();
    for (std::size_t i = 0; i < size; i += Bpp)
        left = AddPredictor<Bpp>(row + i, _mm_srli_epi16(_mm_add_epi16(left, LoadPixel<Bpp>(above + i)), 1));
}

__m128i Magnitude(__m128i values)
{
    return _mm_max_epi16(values, _mm_sub_epi16(_mm_setzero_si128(), values));
}

// Lanes of whenSet where mask is set, of whenClear elsewhere.
__m128i Select(__m128i mask, __m128i whenSet, __m128i whenClear)
{
    return _mm_or_si128(_mm_and_si128(mask, whenSet), _mm_andnot_si128(mask, whenClear));
}

// The neighbour among left, above and upper-left nearest to left + above - upperLeft, ties
// going in that order.
template <int Bpp>
void UnfilterPaeth(std::uint8_t* row, const std::uint8_t* above, std::size_t size)
{
    __m128i left = _mm_setzero_si128();
    __m128i upperLeft = _mm_setzero_si128();
    for (std::size_t i = 0; i < size; i += Bpp) {
        const __m128i up = LoadPixel<Bpp>(above + i);
        const __m128i fromAbove = _mm_sub_epi16(up, upperLeft);
        const __m128i fromLeft = _mm_sub_epi16(left, upperLeft);
        const __m128i leftDistance = Magnitude(fromAbove);
        const __m128i aboveDistance = Magnitude(fromLeft);
        const __m128i cornerDistance = Magnitude(_mm_add_epi16(fromAbove, fromLeft));
        const __m128i notLeft = _mm_or_si128(_mm_cmpgt_epi16(leftDistance, aboveDistance),
                                             _mm_cmpgt_epi16(leftDistance, cornerDistance));
        const __m128i aboveOrCorner = Select(_mm_cmpgt_epi16(aboveDistance, cornerDistance), upperLeft, up);
        left = AddPredictor<Bpp>(row + i, Select(notLeft, aboveOrCorner, left));
        upperLeft = up;
    }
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

bool UnfilterRow(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel)
{
    const std::size_t size = std::size_t(width) * std::size_t(bytesPerPixel);
    if (bytesPerPixel == 3)
        return Unfilter<3>(row[0], row + 1, above, size);
    return Unfilter<4>(row[0], row + 1, above, size);
}

} // namespace clipview

// SPDX-License-Identifier: MIT
// Maps the buffer's pixel formats to Little CMS's and converts the rows in place.
#include "PixelRows.h"

#include <algorithm>
#include <bit>
#include <span>

namespace clipview {

namespace {

static_assert(std::endian::native == std::endian::little, "0xAARRGGBB words lie in memory as B G R A bytes");

// Calls change with every word whose alpha is not opaque.
template <typename Change>
void ForEachTranslucentWord(PixelBuffer& pixels, Change change)
{
    for (int y = 0; y < pixels.Height(); ++y)
        for (std::uint32_t& pixel : std::span(pixels.Row(y), std::size_t(pixels.Width())))
            if (pixel < 0xFF000000u)
                pixel = change(pixel >> 24, pixel);
}

template <typename Channel>
std::uint32_t EachColour(std::uint32_t alpha, std::uint32_t pixel, Channel channel)
{
    return alpha << 24 | channel(pixel >> 16 & 0xFF) << 16 | channel(pixel >> 8 & 0xFF) << 8 | channel(pixel & 0xFF);
}

// Rounded as PixelBuffer::Unpremultiply rounds; a colour above its alpha is damage, kept in range.
std::uint32_t OutOfAlpha(std::uint32_t alpha, std::uint32_t pixel)
{
    if (alpha == 0)
        return pixel;
    return EachColour(alpha, pixel, [alpha](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha); });
}

std::uint32_t UnderAlpha(std::uint32_t alpha, std::uint32_t pixel)
{
    return EachColour(alpha, pixel, [alpha](std::uint32_t c) { return (c * alpha * 2 + 255) / 510; });
}

} // namespace

cmsUInt32Number LcmsFormat(PixelFormat format)
{
    switch (format) {
    // Premultiplied colours are converted straight, taken out of their alpha first (Little CMS
    // 2.14's own premultiplied formats misread them).
    case PixelFormat::Argb32:
    case PixelFormat::Argb32Premultiplied: return TYPE_BGRA_8;
    case PixelFormat::Rgb24: return TYPE_RGB_8;
    case PixelFormat::Rgba32: return TYPE_RGBA_8;
    }
    return TYPE_BGRA_8;
}

void TransformRows(cmsHTRANSFORM transform, PixelBuffer& pixels)
{
    // Opaque pixels, every one in the reduced copies of opaque pictures, need neither step.
    const bool premultiplied = pixels.Format() == PixelFormat::Argb32Premultiplied;
    if (premultiplied)
        ForEachTranslucentWord(pixels, OutOfAlpha);
    // Input and output are the same bytes: each pixel is read before it is written, and alpha,
    // which Little CMS does not write, stays where it is.
    const auto stride = cmsUInt32Number(pixels.Stride());
    cmsDoTransformLineStride(transform, pixels.RowBytes(0), pixels.RowBytes(0), cmsUInt32Number(pixels.Width()),
                             cmsUInt32Number(pixels.Height()), stride, stride, 0, 0);
    if (premultiplied)
        ForEachTranslucentWord(pixels, UnderAlpha);
}

} // namespace clipview

// SPDX-License-Identifier: MIT
// Decodes a still WebP with libwebp straight into the picture's own rows: no second copy of
// the picture is made, as there would be through Qt's reader.
#include "WebpDecoder.h"

#include "Exception.h"
#include "QtImageDecoder.h"

#include <bit>
#include <webp/decode.h>

namespace clipview {

static_assert(std::endian::native == std::endian::little, "BGRA bytes read as 0xAARRGGBB only on little-endian");

PixelBuffer DecodeWebp(std::span<const std::uint8_t> bytes)
{
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
        throw EInvalidGraphic("the data is no webp picture");
    // Qt's reader composes an animation's first frame onto its canvas.
    if (features.has_animation)
        return DecodeWithQt("webp", bytes);
    // The buffer refuses a size over the limits before it takes any memory. A picture without
    // alpha keeps three bytes a pixel: a quarter less fresh memory to fault in.
    PixelBuffer pixels(features.width, features.height, features.has_alpha ? PixelFormat::Argb32 : PixelFormat::Rgb24);
    const std::size_t size = pixels.ByteSize() - std::size_t(pixels.RowBytes(0) - pixels.Bytes());
    const int stride = int(pixels.Stride());
    const std::uint8_t* written =
        features.has_alpha ? WebPDecodeBGRAInto(bytes.data(), bytes.size(), pixels.RowBytes(0), size, stride)
                           : WebPDecodeRGBInto(bytes.data(), bytes.size(), pixels.RowBytes(0), size, stride);
    if (written == nullptr)
        throw EInvalidGraphic("the webp data is damaged or incomplete");
    return pixels;
}

} // namespace clipview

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
    // The buffer refuses a size over the limits before it takes any memory.
    PixelBuffer pixels(features.width, features.height);
    if (WebPDecodeBGRAInto(bytes.data(), bytes.size(), pixels.Bytes(), pixels.ByteSize(), int(pixels.Stride())) == nullptr)
        throw EInvalidGraphic("the webp data is damaged or incomplete");
    return pixels;
}

} // namespace clipview

// SPDX-License-Identifier: MIT
// Decodes a still WebP with libwebp straight into the picture's own rows: no second copy of
// the picture is made, as there would be through Qt's reader.
#include "WebpDecoder.h"

#include "Exception.h"
#include "QtImageDecoder.h"

#include <bit>
#include <utility>
#include <webp/decode.h>

namespace clipview {

static_assert(std::endian::native == std::endian::little, "BGRA bytes read as 0xAARRGGBB only on little-endian");

int WebpScaledLevel(bool hasAlpha, int width, int height, int coverWidth, int coverHeight)
{
    return hasAlpha ? 0 : CoveringLevel(width, height, coverWidth, coverHeight);
}

ReducedPicture DecodeWebp(std::span<std::uint8_t> bytes, int coverWidth, int coverHeight)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        throw EInvalidGraphic("the webp decoder does not match the one this program was built with");
    if (WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK)
        throw EInvalidGraphic("the data is no webp picture");
    const WebPBitstreamFeatures& features = config.input;
    // Qt's reader composes an animation's first frame onto its canvas.
    if (features.has_animation)
        return {DecodeWithQt("webp", bytes)};
    CheckPictureSize(features.width, features.height);
    // An opaque picture much larger than the screens is scaled down by libwebp as it decodes,
    // so the whole picture is never held. Alpha is left to the program's own copies, which
    // weigh colour by it.
    const int level = WebpScaledLevel(features.has_alpha, features.width, features.height, coverWidth, coverHeight);
    // The buffer refuses a size over the limits before it takes any memory. A picture without
    // alpha keeps three bytes a pixel: a quarter less fresh memory to fault in.
    PixelBuffer pixels(features.width >> level, features.height >> level,
                       features.has_alpha ? PixelFormat::Argb32 : PixelFormat::Rgb24);
    config.options.use_scaling = level > 0;
    config.options.scaled_width = pixels.Width();
    config.options.scaled_height = pixels.Height();
    config.output.colorspace = features.has_alpha ? MODE_BGRA : MODE_RGB;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels.RowBytes(0);
    config.output.u.RGBA.stride = int(pixels.Stride());
    config.output.u.RGBA.size = pixels.ByteSize() - std::size_t(pixels.RowBytes(0) - pixels.Bytes());
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        throw EInvalidGraphic("the webp data is damaged or incomplete");
    return {std::move(pixels), level};
}

} // namespace clipview

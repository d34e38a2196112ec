// SPDX-License-Identifier: MIT
// Keeping a picture as its bytes, and decoding it again on demand.
#include "PictureCopy.h"

#include "ImageDecoder.h"

#include <utility>

namespace clipview {

PictureCopy::PictureCopy(PixelBuffer pixels)
    : pixels_(std::move(pixels)), width_(pixels_.Width()), height_(pixels_.Height())
{
}

PictureCopy::PictureCopy(PixelBuffer pixels, std::string mimeType, transfer::Bytes encoded)
    : pixels_(std::move(pixels)), mimeType_(std::move(mimeType)), encoded_(std::move(encoded)),
      width_(pixels_.Width()), height_(pixels_.Height())
{
}

const PixelBuffer& PictureCopy::Pixels()
{
    // The bytes decoded once already; what can fail now is memory, reported where it is asked.
    if (pixels_.Empty() && !encoded_.empty())
        pixels_ = DecodeImage(mimeType_, std::span<std::uint8_t>(encoded_.data(), encoded_.size()));
    return pixels_;
}

bool PictureCopy::ReleasePixels()
{
    if (encoded_.empty())
        return false;
    pixels_ = PixelBuffer();
    return true;
}

} // namespace clipview

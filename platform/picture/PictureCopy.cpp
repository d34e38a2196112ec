// SPDX-License-Identifier: MIT
// Keeping a picture as its bytes, and decoding it again as finely as asked.
#include "PictureCopy.h"

#include "Decode.h"

#include <utility>

namespace clipview {

// Trades memory for decoding: pixels_ and encoded_ can each be dropped only while the other can
// still serve the picture. Pixels replaces pixels_ and level_ together, while width_ and height_
// keep the size set at construction. The reference it returns is to pixels_ itself, so a later
// decode or ReleasePixels changes what it shows.
PictureCopy::PictureCopy(PixelBuffer pixels)
    : pixels_(std::move(pixels)), width_(pixels_.Width()), height_(pixels_.Height())
{
}

PictureCopy::PictureCopy(ReducedPicture decoded, std::string mimeType, transfer::Bytes encoded)
    : pixels_(std::move(decoded.pixels)), level_(decoded.level), mimeType_(std::move(mimeType)),
      encoded_(std::move(encoded)), width_(pixels_.Width() << level_), height_(pixels_.Height() << level_)
{
    encoded_.ReleaseSpare();
}

const PixelBuffer& PictureCopy::Pixels(int coarsest)
{
    // Higher levels are coarser: with level 2 held, a call for 1 decodes again and one for 3 does
    // not.
    if ((pixels_.Empty() || level_ > coarsest) && !encoded_.empty()) {
        ReducedPicture decoded = DecodeImage(mimeType_, std::span<std::uint8_t>(encoded_.data(), encoded_.size()),
                                                     width_ >> coarsest, height_ >> coarsest);
        pixels_ = std::move(decoded.pixels);
        level_ = decoded.level;
    }
    return pixels_;
}

void PictureCopy::ReleaseBytes()
{
    if (level_ == 0 && !pixels_.Empty())
        encoded_ = transfer::Bytes();
}

void PictureCopy::ReleasePixels()
{
    if (!encoded_.empty())
        pixels_ = PixelBuffer();
}

} // namespace clipview

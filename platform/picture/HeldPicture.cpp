// SPDX-License-Identifier: MIT
// What a held picture keeps, what it lets go, and which of its pixels a view is scaled from.
#include "HeldPicture.h"

#include "Decode.h"
#include "Exception.h"
#include "Halving.h"
#include "ScalePicture.h"

#include <algorithm>
#include <span>
#include <utility>

namespace clipview {

HeldPicture::HeldPicture(PixelBuffer pixels)
    : pixels_(std::move(pixels)), width_(pixels_.Width()), height_(pixels_.Height())
{
}

HeldPicture::HeldPicture(std::string mimeType, transfer::Bytes bytes, int coverWidth, int coverHeight,
                         std::vector<std::uint8_t> screenProfile)
    : mimeType_(std::move(mimeType)), bytes_(std::move(bytes)), screenProfile_(std::move(screenProfile))
{
    // The decoder works within the bytes and puts them back as given.
    ReducedPicture decoded = DecodeImage(mimeType_, std::span<std::uint8_t>(bytes_.data(), bytes_.size()), coverWidth,
                                         coverHeight, screenProfile_);
    pixels_ = std::move(decoded.pixels);
    level_ = decoded.level;
    width_ = pixels_.Width() << level_;
    height_ = pixels_.Height() << level_;
    bytes_.ReleaseSpare();
}

PixelBuffer HeldPicture::Scaled(int width, int height, PixelBuffer reuse)
{
    if (Empty())
        throw EInvalidGraphic("an empty picture cannot be scaled");
    const int level = CoveringLevel(width_, height_, width, height);
    if (largestLevel_ && level >= *largestLevel_ && !screenCopy_.Empty())
        return ScalePicture(screenCopy_, width, height, std::move(reuse));
    return ScalePicture(Pixels(std::min(level, largestLevel_.value_or(level))), width, height, std::move(reuse));
}

void HeldPicture::PrepareForResizing(int largestWidth, int largestHeight)
{
    if (largestLevel_ || Empty())
        return;
    const int largestLevel = CoveringLevel(width_, height_, largestWidth, largestHeight);
    // Under twice the largest size, or with sides that do not halve, every view reads the whole
    // picture, so the bytes could only ever decode what is already held.
    if (largestLevel == 0) {
        if (level_ == 0 && !pixels_.Empty())
            bytes_ = transfer::Bytes();
    } else {
        const PixelBuffer& pixels = Pixels(largestLevel);
        if (const int finer = largestLevel - level_; finer > 0) {
            screenCopy_ = HalvedCopy(pixels, finer);
            if (!bytes_.empty())
                pixels_ = PixelBuffer();
        }
    }
    largestLevel_ = largestLevel;
}

const PixelBuffer& HeldPicture::Pixels(int coarsest)
{
    if ((pixels_.Empty() || level_ > coarsest) && !bytes_.empty()) {
        ReducedPicture decoded = DecodeImage(mimeType_, std::span<std::uint8_t>(bytes_.data(), bytes_.size()),
                                             width_ >> coarsest, height_ >> coarsest, screenProfile_);
        pixels_ = std::move(decoded.pixels);
        level_ = decoded.level;
    }
    return pixels_;
}

} // namespace clipview

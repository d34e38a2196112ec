// SPDX-License-Identifier: MIT
// What a held picture keeps, what it lets go, and which of its pixels a view is scaled from.
#include "HeldPicture.h"

#include "Decode.h"
#include "Exception.h"
#include "Halving.h"
#include "ScalePicture.h"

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
    return ScalePicture(Pixels(CoveringLevel(width_, height_, width, height)), width, height, std::move(reuse));
}

void HeldPicture::PrepareForResizing(int largestWidth, int largestHeight)
{
    if (prepared_ || Empty())
        return;
    const int largestLevel = CoveringLevel(width_, height_, largestWidth, largestHeight);
    Pixels(largestLevel);
    if (const int finer = largestLevel - level_; finer > 0) {
        pixels_ = HalvedCopy(pixels_, finer);
        level_ = largestLevel;
    }
    // A window larger than the largest screen, which the desktop's extent all but rules out, is
    // drawn from the copy too: keeping the bytes for it would hold them for every picture.
    bytes_ = transfer::Bytes();
    prepared_ = true;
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

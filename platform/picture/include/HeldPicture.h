// SPDX-License-Identifier: MIT
// The program's one held picture: the clipboard's bytes and the pixels decoded from them, the
// bytes kept only until the screen's copy is made.
//
// The pixels may be the picture at a fraction of its size (1/2^level of each side) where no
// screen shows more. Once the first view is out, the screen's copy is made: the picture's
// smallest halving still at least its size fitted into the largest screen, or the picture itself
// where no halving is. Every view is then scaled from the copy, so no repaint of a resize builds
// anything, and the bytes go: the copy is all any view the screens allow can show.
#pragma once

#include "Bytes.h"
#include "PictureLevels.h"
#include "PixelBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace clipview {

class HeldPicture {
public:
    HeldPicture() = default;
    // Pixels with no bytes to decode them from again: they are kept.
    explicit HeldPicture(PixelBuffer pixels);
    // Decodes bytes of the MIME type no finer than covering coverWidth x coverHeight needs where
    // the type allows, in the colours of the screen's ICC profile (sRGB when empty), and keeps
    // them to decode again. Throws what decoding throws.
    HeldPicture(std::string mimeType, transfer::Bytes bytes, int coverWidth, int coverHeight,
                std::vector<std::uint8_t> screenProfile = {});

    // The whole picture's size.
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0; }

    // The picture scaled to exactly width x height, premultiplied, in reuse's memory when that is
    // large enough: pass the last result back. Before PrepareForResizing it is scaled from the
    // coarsest pixels that still cover the size, decoded again if need be; after it, from the
    // screen's copy. Where the size is a halving of the copy the result equals scaling the whole
    // picture; elsewhere it is the area average of the copy, within one level of that on a smooth
    // picture. Throws EInvalidGraphic for an empty picture or a size that is no picture size,
    // what decoding again throws, and EOutOfMemory when memory is short.
    PixelBuffer Scaled(int width, int height, PixelBuffer reuse = {});

    // Makes the screen's copy for the largest screen, largestWidth x largestHeight, and lets go of
    // the bytes and of any finer pixels. Only the first call does anything: a picture serves the
    // screens it was first shown on.
    void PrepareForResizing(int largestWidth, int largestHeight);

private:
    // The pixels at 1/2^coarsest of each side or finer: those held when they are that fine, else
    // the bytes decoded again, no finer than that where the type allows. Once the bytes are gone,
    // the pixels held, whatever their fraction.
    const PixelBuffer& Pixels(int coarsest);

    PixelBuffer pixels_; // straight as decoded; premultiplied once they are the screen's copy
    int level_ = 0; // how many halvings of the picture pixels_ is
    std::string mimeType_;
    transfer::Bytes bytes_;
    std::vector<std::uint8_t> screenProfile_; // every decode of the bytes converts into it
    int width_ = 0;
    int height_ = 0;
    bool prepared_ = false;
};

} // namespace clipview

// SPDX-License-Identifier: MIT
// The program's one held picture: the clipboard's bytes, the pixels decoded from them, and the
// screen's copy a live resize reads, each kept only while some view can need it.
//
// The pixels may be the picture at a fraction of its size (1/2^level of each side) where no
// screen shows more. Once the first view is out, the screen's copy is made: the picture's
// smallest halving still at least its size fitted into the largest screen. Every size up to that
// screen is then reduced from the copy, so no repaint of a resize builds anything, and the
// pixels go where the bytes can bring them back. A picture no halving can serve keeps its pixels and lets its bytes
// go, as they could only decode what is already held. A view larger than the largest screen
// reads finer pixels, decoded again from the bytes if need be.
#pragma once

#include "Bytes.h"
#include "PictureLevels.h"
#include "PixelBuffer.h"

#include <cstdint>
#include <optional>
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
    // coarsest pixels that still cover the size; after it, from the screen's copy up to the
    // largest screen. Where the size is a halving of the copy the result equals scaling the whole
    // picture; elsewhere it is the area average of the copy, within one level of that on a smooth
    // picture. Throws EInvalidGraphic for an empty picture or a size that is no picture size,
    // what decoding again throws, and EOutOfMemory when memory is short.
    PixelBuffer Scaled(int width, int height, PixelBuffer reuse = {});

    // Makes the screen's copy for the largest screen, largestWidth x largestHeight, and lets go of
    // what no view up to that size needs. Only the first call does anything: a picture serves
    // the screens it was first shown on.
    void PrepareForResizing(int largestWidth, int largestHeight);

private:
    // The pixels at 1/2^coarsest of each side or finer: those held when they are that fine, else
    // the bytes decoded again, no finer than that where the type allows.
    const PixelBuffer& Pixels(int coarsest);

    PixelBuffer pixels_;
    int level_ = 0; // how many halvings of the picture pixels_ is
    std::string mimeType_;
    transfer::Bytes bytes_;
    std::vector<std::uint8_t> screenProfile_; // every decode of the bytes converts into it
    int width_ = 0;
    int height_ = 0;
    std::optional<int> largestLevel_; // the largest screen's covering level, once prepared
    PixelBuffer screenCopy_; // premultiplied; empty where the pixels held are the copy
};

} // namespace clipview

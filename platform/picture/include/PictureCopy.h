// SPDX-License-Identifier: MIT
// The program's own copy of a picture: its decoded pixels and, where they came from bytes, those
// bytes. The pixels may be the picture at a fraction of its size, where no screen shows more;
// and once halved copies serve every size a screen shows, they can go altogether. A view that
// needs finer pixels has the bytes decoded again.
#pragma once

#include "Bytes.h"
#include "PictureLevels.h"
#include "PixelBuffer.h"

#include <string>

namespace clipview {

class PictureCopy {
public:
    PictureCopy() = default;
    // Pixels with nothing to decode them from again: they are kept.
    explicit PictureCopy(PixelBuffer pixels);
    // Pixels decoded from bytes of the MIME type, which DecodeImageCovering decodes again alike.
    PictureCopy(ReducedPicture decoded, std::string mimeType, transfer::Bytes encoded);

    // The whole picture's size.
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0; }

    // The picture at 1/2^coarsest of each side or finer: the pixels held when they are that fine,
    // else the bytes decoded again, no finer than that where the type allows. HeldLevel() then
    // tells their fraction. Throws what decoding throws, EOutOfMemory when memory is short.
    const PixelBuffer& Pixels(int coarsest = 0);
    // How many halvings of the picture the pixels held are; 0, the whole picture, for most.
    int HeldLevel() const { return level_; }
    // Lets the pixels go when the bytes can bring them back.
    void ReleasePixels();
    // Lets the bytes go when the whole picture is held, as when every view reads it: nothing
    // finer can be asked of them.
    void ReleaseBytes();

private:
    PixelBuffer pixels_;
    int level_ = 0;
    std::string mimeType_;
    transfer::Bytes encoded_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace clipview

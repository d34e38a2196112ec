// SPDX-License-Identifier: MIT
// The program's own copy of a picture: its decoded pixels and, where they came from bytes, those
// bytes. Once halved copies serve every size a screen can show, the pixels, several times the
// bytes' size, can go; a view larger than that decodes them again.
#pragma once

#include "Bytes.h"
#include "PixelBuffer.h"

#include <string>

namespace clipview {

class PictureCopy {
public:
    PictureCopy() = default;
    // Pixels with nothing to decode them from again: they are kept.
    explicit PictureCopy(PixelBuffer pixels);
    // Pixels decoded from bytes of the MIME type, which DecodeImage takes back to the same pixels.
    PictureCopy(PixelBuffer pixels, std::string mimeType, transfer::Bytes encoded);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0; }

    // Decodes the bytes again when the pixels went. Throws EOutOfMemory when there is no memory
    // for them.
    const PixelBuffer& Pixels();
    // Lets the decoded pixels go when the bytes can bring them back; true when they went.
    bool ReleasePixels();
    bool PixelsReleased() const { return width_ != 0 && pixels_.Empty(); }

private:
    PixelBuffer pixels_;
    std::string mimeType_;
    transfer::Bytes encoded_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace clipview

// SPDX-License-Identifier: MIT
// A bitmap graphic: the program's own copy of a picture's pixels.
#pragma once

#include "PictureCopy.h"
#include "TGraphic.h"

class TBitmap : public TGraphic {
public:
    TBitmap() = default;
    explicit TBitmap(clipview::PictureCopy pixels) : pixels_(std::move(pixels)) {}

    int Width() const override { return pixels_.Width(); }
    int Height() const override { return pixels_.Height(); }
    bool Empty() const override { return pixels_.Empty(); }
    void LoadFromClipboardFormat(unsigned format, THandle data, HPALETTE palette) override;

    // Straight (not premultiplied) pixels, kept as the bytes they came from while copies serve.
    clipview::PictureCopy& Pixels() { return pixels_; }

private:
    clipview::PictureCopy pixels_;
};

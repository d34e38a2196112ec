// SPDX-License-Identifier: MIT
// A bitmap graphic: the program's own copy of a picture's pixels.
#pragma once

#include "PixelBuffer.h"
#include "TGraphic.h"

class TBitmap : public TGraphic {
public:
    TBitmap() = default;
    explicit TBitmap(clipview::PixelBuffer pixels) : pixels_(std::move(pixels)) {}

    int Width() const override { return pixels_.Width(); }
    int Height() const override { return pixels_.Height(); }
    bool Empty() const override { return pixels_.Empty(); }
    void LoadFromClipboardFormat(unsigned format, THandle data, HPALETTE palette) override;

    // Straight (not premultiplied) 0xAARRGGBB pixels.
    const clipview::PixelBuffer& Pixels() const { return pixels_; }

private:
    clipview::PixelBuffer pixels_;
};

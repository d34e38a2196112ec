// SPDX-License-Identifier: MIT
// A bitmap graphic: the program's own copy of a picture's pixels.
#pragma once

#include "HeldPicture.h"
#include "TGraphic.h"

class TBitmap : public TGraphic {
public:
    TBitmap() = default;
    explicit TBitmap(clipview::HeldPicture picture) : picture_(std::move(picture)) {}

    int Width() const override { return picture_.Width(); }
    int Height() const override { return picture_.Height(); }
    bool Empty() const override { return picture_.Empty(); }
    void LoadFromClipboardFormat(unsigned format, THandle data, HPALETTE palette) override;

    // The picture as held: its bytes, pixels and the screen's copy.
    clipview::HeldPicture& Held() { return picture_; }

private:
    clipview::HeldPicture picture_;
};

// SPDX-License-Identifier: MIT
// Scales a picture to the exact size the window draws it at: enlarged axes repeat whole
// pixels, reduced axes average the area each output pixel covers.
#pragma once

#include "PictureCopy.h"
#include "PixelBuffer.h"
#include "ScalePicture.h"

namespace clipview {

// Scales the picture from the coarsest pixels it holds, or has decoded, that still cover the size:
// a picture decoded at a fraction of its size is scaled from that fraction.
PixelBuffer ScalePicture(PictureCopy& picture, int width, int height, PixelBuffer reuse = {});

// Scales one picture again and again, as a window being resized does, from the one copy the
// largest screen needs: the picture's smallest halving still at least the largest size expected
// (the largest screen's). Every size up to that is reduced from the copy, so once it is made no
// repaint builds anything; where the target is a halving of the copy the result equals
// ScalePicture, elsewhere it is the area average of the copy, within one level of ScalePicture
// on a smooth picture. The copy is the picture's own pixels where it was decoded at that
// fraction (a PNG, JPEG or WebP decoded no finer than the screen); otherwise it is made at once,
// and the picture lets its pixels go where it can decode them again. A picture no halving can
// serve keeps its pixels and lets its bytes go. A size larger than expected reads finer pixels,
// decoded again if need be.
class PictureScaler {
public:
    // Keeps a reference to picture, which must outlive the scaler.
    PictureScaler(PictureCopy& picture, int largestWidth, int largestHeight);

    // The result lands in reuse's memory when that is large enough: pass the last result back.
    PixelBuffer Scale(int width, int height, PixelBuffer reuse = {});

private:
    PictureCopy& picture_;
    int largestLevel_;
    // The copy for the largest size, premultiplied, where the pixels held are finer than that.
    PixelBuffer copy_;
};

} // namespace clipview

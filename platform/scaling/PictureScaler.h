// SPDX-License-Identifier: MIT
// Scales a picture to the exact size the window draws it at: enlarged axes repeat whole
// pixels, reduced axes average the area each output pixel covers.
#pragma once

#include "PictureCopy.h"
#include "PicturePyramid.h"
#include "PixelBuffer.h"

#include <optional>

namespace clipview {

// Scales a straight-alpha picture to exactly width x height pixels, premultiplied, in reuse's
// memory when it is large enough. Throws EInvalidGraphic when the source is empty or the size is
// not a valid picture size.
PixelBuffer ScalePicture(const PixelBuffer& source, int width, int height, PixelBuffer reuse = {});
// The same from the coarsest pixels the picture holds, or has decoded, that still cover the size:
// a picture decoded at a fraction of its size is scaled from that fraction.
PixelBuffer ScalePicture(PictureCopy& picture, int width, int height, PixelBuffer reuse = {});

// Scales one picture again and again, as a window being resized does. Reductions start from the
// smallest halved copy still at least as large as the target, so a big picture is read once.
// Where the target is a halved copy's size the result equals ScalePicture; elsewhere it is the
// area average of that copy, which softens an edge cut by a pixel's footprint by up to one
// block of the copy (a smooth picture stays within one level of ScalePicture).
// Given the largest size expected (the largest screen's, say), the copies that size needs are
// made at once, so no later reduction up to it builds anything, and the picture lets its pixels
// go where it can decode them again, since no such reduction reads them; without a largest size,
// the copies are made at the first reduction that uses one. A larger size than expected has
// finer copies made from the picture, decoded again if need be. A picture held at a fraction of
// its size (a PNG, JPEG or WebP decoded no finer than the screen) is that fraction's copy. One that no copy
// can serve at the largest size keeps its pixels and lets its bytes go.
class PictureScaler {
public:
    // Keeps a reference to picture, which must outlive the scaler.
    explicit PictureScaler(PictureCopy& picture, int largestWidth = 0, int largestHeight = 0);

    // The result lands in reuse's memory when that is large enough: pass the last result back.
    PixelBuffer Scale(int width, int height, PixelBuffer reuse = {});

private:
    // The smallest copy still at least width x height; 0, the picture itself, where none is.
    int CoveringLevel(int width, int height) const;
    // Makes the copies from 1/2^finest down, from the picture as held or decoded no coarser.
    void MakeCopies(int finest);

    PictureCopy& picture_;
    int largestLevel_;
    // The copies: those from the pyramid, the finest the picture's own pixels where they were
    // held at that fraction.
    std::optional<PicturePyramid> pyramid_;
    int pyramidBase_ = 0; // the pyramid's level 0 is the picture at 1/2^pyramidBase_
    int finest_ = 0;      // the finest copy at hand
};

} // namespace clipview

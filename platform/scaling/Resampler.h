// SPDX-License-Identifier: MIT
// The two-pass engine behind the picture scaler: a vertical pass weighs the source rows under
// each output row, a horizontal pass then weighs their columns.
#pragma once

#include "AxisWeights.h"
#include "PixelBuffer.h"
#include "RowKernels.h"
#include "HeldRows.h"

namespace clipview {

class Resampler {
public:
    // Keeps a reference to source, which must outlive Run().
    Resampler(const PixelBuffer& source, int width, int height);

    // The premultiplied result, exactly width x height, in reuse's memory when it is large enough.
    PixelBuffer Run(PixelBuffer reuse = {}) const;

private:
    void RunRows(PixelBuffer& target, int begin, int end) const;
    void CopyRows(PixelBuffer& target) const;
    void AddRows(HeldRows& reader, int y, std::uint32_t* totals) const;

    const PixelBuffer& source_;
    AxisWeights columns_;
    AxisWeights rows_;
};

} // namespace clipview

// SPDX-License-Identifier: MIT
// A picture in memory handed over row by row as 0xAARRGGBB words, whatever format it is in.
#pragma once

#include "PixelBuffer.h"
#include "RowSource.h"

#include <array>
#include <cstdint>
#include <vector>

namespace clipview {

class HeldRows final : public RowSource {
public:
    // Keeps a reference to picture, which must outlive the rows.
    explicit HeldRows(const PixelBuffer& picture);

    int Width() const override { return picture_.Width(); }
    int Height() const override { return picture_.Height(); }

    // How the words' colours stand to their alpha, from the picture's format: opaque pictures
    // count as premultiplied, which saves the scaler the multiplying.
    SourceAlpha Alpha() const override;

    // Row y as words, any row in any order. Rows of words are read where they lie; byte rows are
    // converted into the slot's buffer, so that many rows can be held at once. A row another
    // slot still holds changes slots instead of being converted again, as the row two
    // reductions share is.
    const std::uint32_t* Read(int y, int slot) override;

private:
    const PixelBuffer& picture_;
    std::vector<std::uint32_t> converted_[kSlots];
    std::array<int, kSlots> convertedRow_; // -1 where a slot holds no row yet
};

} // namespace clipview

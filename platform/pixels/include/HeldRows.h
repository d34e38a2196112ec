// SPDX-License-Identifier: MIT
// Gives the scaler a picture's rows as 0xAARRGGBB words, whatever format the picture is in.
#pragma once

#include "PixelBuffer.h"
#include "RowSource.h"

#include <array>
#include <cstdint>
#include <vector>

namespace clipview {

class RowReader {
public:
    static constexpr int kSlots = 4;

    // Keeps a reference to picture, which must outlive the reader.
    explicit RowReader(const PixelBuffer& picture);

    // Row y as words. Argb32 rows are read where they lie; byte rows are converted into one of
    // kSlots row buffers, picked by slot, so that many rows can be held at once. Valid until that
    // slot is read again. A row another slot still holds changes slots instead of being converted
    // again, as the row two reductions share is.
    const std::uint32_t* Read(int y, int slot);

    // How the words' colours stand to their alpha: opaque pictures count as premultiplied, which
    // saves the scaler the multiplying.
    SourceAlpha Alpha() const;

private:
    const PixelBuffer& picture_;
    std::vector<std::uint32_t> converted_[kSlots];
    std::array<int, kSlots> convertedRow_; // -1 where a slot holds no row yet
};

// Converts R G B bytes to opaque words, and R G B A bytes to straight words.
void RgbToWords(const std::uint8_t* samples, std::uint32_t* words, int count);
void RgbaToWords(const std::uint8_t* samples, std::uint32_t* words, int count);

} // namespace clipview

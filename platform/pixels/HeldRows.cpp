// SPDX-License-Identifier: MIT
#include "HeldRows.h"

#include "Packing.h"

#include <utility>

namespace clipview {

// Serves a picture's rows as words, straight from its memory or through one conversion buffer per
// slot. Read records in convertedRow_ which row each buffer holds and reuses it on a match, so the
// picture's pixels must not change between reads. Alpha tells the reader how to treat the words.
HeldRows::HeldRows(const PixelBuffer& picture) : picture_(picture)
{
    convertedRow_.fill(-1);
}

// A slot's buffer is made at its first use: most readers use two of them.
const std::uint32_t* HeldRows::Read(int y, int slot)
{
    if (picture_.HoldsWords())
        return picture_.Row(y);
    std::vector<std::uint32_t>& words = converted_[slot];
    if (convertedRow_[slot] == y)
        return words.data();
    for (int other = 0; other < kSlots; ++other)
        if (convertedRow_[other] == y) {
            // Only the buffers trade places: with row 4 in slot 0 and row 5 in slot 1, Read(5, 0)
            // leaves 5 in slot 0 and 4 in slot 1.
            std::swap(words, converted_[other]);
            std::swap(convertedRow_[slot], convertedRow_[other]);
            return words.data();
        }
    if (words.empty())
        words.resize(std::size_t(picture_.Width()));
    if (picture_.Format() == PixelFormat::Rgb24)
        RgbToWords(picture_.RowBytes(y), words.data(), picture_.Width());
    else
        RgbaToWords(picture_.RowBytes(y), words.data(), picture_.Width());
    convertedRow_[slot] = y;
    return words.data();
}

SourceAlpha HeldRows::Alpha() const
{
    switch (picture_.Format()) {
    case PixelFormat::Rgb24:
    case PixelFormat::Argb32Premultiplied: return SourceAlpha::Premultiplied;
    case PixelFormat::Rgba32:
    case PixelFormat::Argb32: break;
    }
    return SourceAlpha::Straight;
}

} // namespace clipview

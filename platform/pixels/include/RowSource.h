// SPDX-License-Identifier: MIT
// A picture handed over row by row, top to bottom, as 0xAARRGGBB words: held in memory, or
// decoded as it is read, so that reductions of it never need the whole picture at once.
#pragma once

#include <cstdint>

namespace clipview {

// Whether a picture's colour is already multiplied by its alpha.
enum class SourceAlpha { Straight, Premultiplied };

class RowSource {
public:
    // The row buffers a source keeps, one to a slot.
    static constexpr int kSlots = 4;

    virtual ~RowSource() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // How the words' colours stand to their alpha.
    virtual SourceAlpha Alpha() const = 0;
    // Row y, asked for in order from the top, in the buffer of slot (below kSlots): valid until
    // that slot is read again. Throws what reading the picture throws.
    virtual const std::uint32_t* Read(int y, int slot) = 0;
};

} // namespace clipview

// SPDX-License-Identifier: MIT
// The first directory of a TIFF structure, the form EXIF data takes: entries found only where
// they lie wholly within the data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace clipview {

// One entry's values, located in the data (within the entry itself when they fit in four bytes).
struct TiffEntry {
    std::uint16_t type;
    std::uint32_t count;
    std::span<const std::uint8_t> values;
};

class TiffDirectory {
public:
    enum class ByteOrder { LittleEndian, BigEndian };

    // The first directory of the structure that starts at tiff[0]: "II" or "MM", 42, then the
    // directory's offset. None when the header is another, the directory starts inside the
    // header, has more entries than any real picture's, or does not lie wholly within the data
    // (its link to a next directory included). Nothing is followed from it, so no chain of
    // directories, however looped, is walked.
    static std::optional<TiffDirectory> First(std::span<const std::uint8_t> tiff);

    // The first entry with the tag; none when there is none, its type has no known size, or its
    // values would lie outside the data.
    std::optional<TiffEntry> Find(std::uint16_t tag) const;
    // The tag's value when it is exactly one SHORT; none otherwise.
    std::optional<std::uint16_t> SingleShort(std::uint16_t tag) const;

private:
    TiffDirectory(std::span<const std::uint8_t> tiff, ByteOrder order, std::span<const std::uint8_t> entries)
        : tiff_(tiff), order_(order), entries_(entries)
    {
    }

    std::span<const std::uint8_t> tiff_;
    ByteOrder order_;
    std::span<const std::uint8_t> entries_; // twelve bytes each
};

} // namespace clipview

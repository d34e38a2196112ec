// SPDX-License-Identifier: MIT
// Reads a TIFF structure's first directory in either byte order, every offset checked against
// the data before it is used.
#include "TiffDirectory.h"

#include <cstddef>

namespace clipview {

namespace {

// Finds a tag's values in a TIFF structure without copying them. First checks the header and the
// directory's extent, and only then builds an object, so Find can step through the entries with no
// further bounds checks on them. Find still checks each value's own offset, and SingleShort
// narrows its result to one number. The byte order read from the header governs every later read.
constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kEntryBytes = 12;
constexpr std::uint16_t kTiffMagic = 42;
constexpr std::uint16_t kShortType = 3;
// Real pictures' first directories hold a few dozen entries.
constexpr std::uint16_t kMaxEntries = 1000;

using ByteOrder = TiffDirectory::ByteOrder;

std::uint16_t Read16(ByteOrder order, const std::uint8_t* at)
{
    return order == ByteOrder::BigEndian ? std::uint16_t(at[0] << 8 | at[1]) : std::uint16_t(at[1] << 8 | at[0]);
}

std::uint32_t Read32(ByteOrder order, const std::uint8_t* at)
{
    const std::uint32_t high = Read16(order, order == ByteOrder::BigEndian ? at : at + 2);
    const std::uint32_t low = Read16(order, order == ByteOrder::BigEndian ? at + 2 : at);
    return high << 16 | low;
}

// The bytes one value of the type takes: TIFF 6's twelve types; 0 for any other.
std::size_t TypeBytes(std::uint16_t type)
{
    constexpr std::uint8_t kBytes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    return type < std::size(kBytes) ? kBytes[type] : 0;
}

} // namespace

std::optional<TiffDirectory> TiffDirectory::First(std::span<const std::uint8_t> tiff)
{
    if (tiff.size() < kHeaderBytes)
        return std::nullopt;
    ByteOrder order;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        order = ByteOrder::LittleEndian;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        order = ByteOrder::BigEndian;
    else
        return std::nullopt;
    if (Read16(order, &tiff[2]) != kTiffMagic)
        return std::nullopt;
    const std::size_t start = Read32(order, &tiff[4]);
    // The order matters: start must be within the data before it is subtracted, and two bytes must
    // remain for the entry count.
    if (start < kHeaderBytes || start > tiff.size() || tiff.size() - start < 2)
        return std::nullopt;
    const std::uint16_t count = Read16(order, &tiff[start]);
    // The entries, then the four-byte link to the next directory.
    const std::size_t entryBytes = std::size_t(count) * kEntryBytes;
    // A directory of one entry at offset 8 needs 2 + 12 + 4 bytes, so the data must hold at least
    // 26.
    if (count > kMaxEntries || tiff.size() - start - 2 < entryBytes + 4)
        return std::nullopt;
    return TiffDirectory(tiff, order, tiff.subspan(start + 2, entryBytes));
}

std::optional<TiffEntry> TiffDirectory::Find(std::uint16_t tag) const
{
    for (std::size_t at = 0; at < entries_.size(); at += kEntryBytes) {
        const std::uint8_t* entry = &entries_[at];
        if (Read16(order_, entry) != tag)
            continue;
        const std::uint16_t type = Read16(order_, entry + 2);
        const std::uint32_t count = Read32(order_, entry + 4);
        // Widened to 64 bits because 0x20000000 values of 8 bytes make 2^32, which would wrap to 0
        // in 32 bits and pass for a value held in the entry.
        const std::uint64_t bytes = std::uint64_t{count} * TypeBytes(type);
        if (TypeBytes(type) == 0)
            return std::nullopt;
        // Up to four bytes sit in the entry's last field, from its first byte in either byte
        // order; a count of 0 gives an empty span.
        if (bytes <= 4)
            return TiffEntry{type, count, entries_.subspan(at + 8, std::size_t(bytes))};
        const std::uint32_t offset = Read32(order_, entry + 8);
        // Offsets count from the start of the structure, not from the directory, hence tiff_ here
        // and not entries_.
        if (offset > tiff_.size() || bytes > tiff_.size() - offset)
            return std::nullopt;
        return TiffEntry{type, count, tiff_.subspan(offset, std::size_t(bytes))};
    }
    return std::nullopt;
}

std::optional<std::uint16_t> TiffDirectory::SingleShort(std::uint16_t tag) const
{
    const std::optional<TiffEntry> entry = Find(tag);
    if (!entry || entry->type != kShortType || entry->count != 1)
        return std::nullopt;
    // One SHORT is exactly two bytes, so this read stays within the values.
    return Read16(order_, entry->values.data());
}

} // namespace clipview

// SPDX-License-Identifier: MIT
// A TIFF's ICC profile, in its first directory.
#include "ColourSpaceTags.h"
#include "TiffDirectory.h"

namespace clipview {

namespace {

constexpr std::uint16_t kIccProfileTag = 34675;
// A profile's bytes are BYTE or UNDEFINED values, one byte each.
constexpr std::uint16_t kByteType = 1;
constexpr std::uint16_t kUndefinedType = 7;

} // namespace

PictureColourSpace ReadTiffColourSpace(std::span<const std::uint8_t> tiff)
{
    PictureColourSpace colourSpace;
    const std::optional<TiffDirectory> directory = TiffDirectory::First(tiff);
    const std::optional<TiffEntry> entry = directory ? directory->Find(kIccProfileTag) : std::nullopt;
    if (entry && (entry->type == kByteType || entry->type == kUndefinedType))
        colourSpace.iccProfile.assign(entry->values.begin(), entry->values.end());
    return colourSpace;
}

} // namespace clipview

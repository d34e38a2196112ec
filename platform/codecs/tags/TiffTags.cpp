// SPDX-License-Identifier: MIT
// The tags a TIFF structure's first directory holds, in a TIFF file or in EXIF data.
#include "ContainerTags.h"

#include "TiffDirectory.h"

#include <algorithm>
#include <array>

namespace clipview {

namespace {

// Turns the first directory's orientation entry into a PictureTags, and strips the optional prefix
// that can stand before EXIF data. A structure that cannot be read yields default tags, not an
// error.
constexpr std::uint16_t kOrientationTag = 274;
constexpr std::array<std::uint8_t, 6> kExifPrefix = {'E', 'x', 'i', 'f', 0, 0};

} // namespace

std::span<const std::uint8_t> WithoutExifPrefix(std::span<const std::uint8_t> exif)
{
    // Data shorter than the prefix, or starting otherwise, is returned unchanged, so callers need
    // not know which form they hold.
    if (exif.size() >= kExifPrefix.size() && std::ranges::equal(exif.first(kExifPrefix.size()), kExifPrefix))
        return exif.subspan(kExifPrefix.size());
    return exif;
}

PictureTags ReadTiffTags(std::span<const std::uint8_t> tiff)
{
    PictureTags tags;
    const std::optional<TiffDirectory> directory = TiffDirectory::First(tiff);
    if (!directory)
        return tags;
    const std::optional<std::uint16_t> orientation = directory->SingleShort(kOrientationTag);
    // Checked before the cast, so a number outside this range leaves the default orientation in
    // place.
    if (orientation && *orientation >= std::uint16_t(Orientation::Upright)
        && *orientation <= std::uint16_t(Orientation::Rotate90CounterClockwise))
        tags.orientation = Orientation(*orientation);
    return tags;
}

} // namespace clipview

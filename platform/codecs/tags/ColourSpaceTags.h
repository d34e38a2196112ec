// SPDX-License-Identifier: MIT
// What each image type's container says its colours mean, read along the same walks as its
// other metadata.
#pragma once

#include "PictureColourSpace.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace clipview {

// Larger than any real profile (press profiles take a few megabytes); a PNG's compressed profile
// is never inflated past it.
inline constexpr std::size_t kMaxProfileBytes = 16 * 1024 * 1024;

// The first iCCP chunk, inflated, the sRGB chunk, and the first gAMA and cHRM chunks when both
// are there. An iCCP chunk that does not inflate leaves the picture untagged, whatever else it
// states, as a profile Little CMS refuses does.
PictureColourSpace ReadPngColourSpace(std::span<const std::uint8_t> png);
// The "ICC_PROFILE" APP2 segments joined by their numbers; none unless every one of the stated
// count comes exactly once.
PictureColourSpace ReadJpegColourSpace(std::span<const std::uint8_t> jpeg);
// The ICCP chunk, read only where the VP8X chunk that opens the file says it is there.
PictureColourSpace ReadWebpColourSpace(std::span<const std::uint8_t> webp);
// Tag 34675 of the first directory, its bytes BYTE or UNDEFINED.
PictureColourSpace ReadTiffColourSpace(std::span<const std::uint8_t> tiff);

} // namespace clipview

// SPDX-License-Identifier: MIT
// Quadrant pictures as a camera stores them, with EXIF data saying how to turn them upright, in
// the types that carry it: JPEG, PNG and WebP, chosen by the file's extension.
#pragma once

#include <QSize>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace clipview::systemtest {

// The quadrant picture whose upright size is upright, stored turned as orientation (1 to 8)
// says, with that orientation in its EXIF data.
void MakeTurnedQuadrantPicture(const std::filesystem::path& file, QSize upright, int orientation);
// The quadrant picture stored upright at this size, with this TIFF structure as its EXIF data.
void MakeQuadrantPictureWithExif(const std::filesystem::path& file, QSize size, const std::vector<std::uint8_t>& tiff);

} // namespace clipview::systemtest

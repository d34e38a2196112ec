// SPDX-License-Identifier: MIT
// Picks where to read a picture's tags by its MIME type.
#include "PictureTags.h"

#include "ContainerTags.h"

#include <algorithm>
#include <cctype>

namespace clipview {

namespace {

struct TagReader {
    std::string_view mimeType;
    PictureTags (*read)(std::span<const std::uint8_t> bytes);
};

constexpr TagReader kReaders[] = {
    {"image/jpeg", ReadJpegTags},
    {"image/png", ReadPngTags},
    {"image/webp", ReadWebpTags},
    {"image/tiff", ReadTiffTags},
};

bool SameType(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

PictureTags ReadPictureTags(std::string_view mimeType, std::span<const std::uint8_t> bytes)
{
    const auto reader = std::ranges::find_if(kReaders, [mimeType](const TagReader& row) { return SameType(row.mimeType, mimeType); });
    return reader == std::end(kReaders) ? PictureTags{} : reader->read(bytes);
}

} // namespace clipview

// SPDX-License-Identifier: MIT
// Picks where to read a picture's tags by its MIME type.
#include "PictureTags.h"

#include "ColourSpaceTags.h"
#include "ContainerTags.h"

#include <algorithm>
#include <cctype>

namespace clipview {

namespace {

// Looks up a picture's MIME type in a table whose rows pair a tag reader with a colour space
// reader for the same container. ReadPictureTags runs both readers of the matching row over the
// same bytes and joins their results; a type with no row gets default tags.
struct TagReader {
    std::string_view mimeType;
    PictureTags (*read)(std::span<const std::uint8_t> bytes);
    PictureColourSpace (*readColourSpace)(std::span<const std::uint8_t> bytes);
};

constexpr TagReader kReaders[] = {
    {"image/jpeg", ReadJpegTags, ReadJpegColourSpace},
    {"image/png", ReadPngTags, ReadPngColourSpace},
    {"image/webp", ReadWebpTags, ReadWebpColourSpace},
    {"image/tiff", ReadTiffTags, ReadTiffColourSpace},
};

bool SameType(std::string_view a, std::string_view b)
{
    // Sequences of unequal length never match, so a type with parameters after it finds no row.
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

PictureTags ReadPictureTags(std::string_view mimeType, std::span<const std::uint8_t> bytes)
{
    const auto reader = std::ranges::find_if(kReaders, [mimeType](const TagReader& row) { return SameType(row.mimeType, mimeType); });
    if (reader == std::end(kReaders))
        return {};
    PictureTags tags = reader->read(bytes);
    // Set after read, which returns a whole new PictureTags that would overwrite it.
    tags.colourSpace = reader->readColourSpace(bytes);
    return tags;
}

} // namespace clipview

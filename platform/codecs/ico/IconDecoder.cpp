// SPDX-License-Identifier: MIT
// The icon directory and its two image kinds, read without Qt's image plugins, whose loading
// would cost every start of the program several milliseconds.
#include "IconDecoder.h"

#include "Exception.h"
#include "PngDecoder.h"

#include <cstring>
#include <string>

namespace clipview {

namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t Little16(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8;
}

std::uint32_t Little32(const std::uint8_t* bytes)
{
    return Little16(bytes) | Little16(bytes + 2) << 16;
}

// A bitmap image stores its height doubled, for the colour rows and the 1-bit mask after them;
// with 32 bits the alpha channel is what counts and the mask is not read. Rows run bottom up.
PixelBuffer DecodeBitmapImage(std::span<const std::uint8_t> image)
{
    if (image.size() < kInfoHeaderSize || Little32(image.data()) != kInfoHeaderSize)
        throw EInvalidGraphic("an icon image has no bitmap header");
    const std::int64_t width = std::int32_t(Little32(&image[4]));
    const std::int64_t doubledHeight = std::int32_t(Little32(&image[8]));
    if (Little16(&image[14]) != 32 || Little32(&image[16]) != 0 || doubledHeight % 2 != 0)
        throw EInvalidGraphic("an icon image is not a 32-bit bitmap");
    const std::int64_t height = doubledHeight / 2;
    CheckPictureSize(width, height);
    const std::size_t rowBytes = std::size_t(width) * 4;
    if ((image.size() - kInfoHeaderSize) / rowBytes < std::size_t(height))
        throw EInvalidGraphic("an icon image ends before its last row");
    PixelBuffer pixels{int(width), int(height)};
    for (int y = 0; y < pixels.Height(); ++y)
        std::memcpy(pixels.Row(pixels.Height() - 1 - y), &image[kInfoHeaderSize + std::size_t(y) * rowBytes], rowBytes);
    return pixels;
}

// The PNG decoder works within the bytes it is given; an icon's images are tiny, so each gets a
// copy of its own rather than the caller's bytes being changed, even for a moment.
PixelBuffer DecodePngImage(std::span<const std::uint8_t> image)
{
    std::vector<std::uint8_t> bytes(image.begin(), image.end());
    return DecodePng(bytes, 0, 0).pixels;
}

} // namespace

std::vector<PixelBuffer> DecodeIcon(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kDirectorySize || Little16(&bytes[0]) != 0 || Little16(&bytes[2]) != 1)
        throw EInvalidGraphic("the data is no icon directory");
    const std::size_t count = Little16(&bytes[4]);
    if ((bytes.size() - kDirectorySize) / kEntrySize < count)
        throw EInvalidGraphic("the icon directory ends before its last entry");
    std::vector<PixelBuffer> images;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = &bytes[kDirectorySize + i * kEntrySize];
        const std::size_t size = Little32(entry + 8);
        const std::size_t offset = Little32(entry + 12);
        if (offset > bytes.size() || size > bytes.size() - offset)
            throw EInvalidGraphic("icon image " + std::to_string(i) + " lies outside the data");
        const std::span<const std::uint8_t> image = bytes.subspan(offset, size);
        const bool png = image.size() >= sizeof kPngSignature && std::memcmp(image.data(), kPngSignature, sizeof kPngSignature) == 0;
        images.push_back(png ? DecodePngImage(image) : DecodeBitmapImage(image));
    }
    return images;
}

} // namespace clipview

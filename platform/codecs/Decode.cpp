// SPDX-License-Identifier: MIT
// Picks the decoder for a MIME type and applies the rules every decoded picture follows.
#include "Decode.h"

#include "BmpDecoder.h"
#include "Exception.h"
#include "JpegDecoder.h"
#include "PngDecoder.h"
#include "QtImageDecoder.h"
#include "VectorState.h"
#include "WebpDecoder.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <type_traits>

namespace clipview {

namespace {

bool SameType(std::string_view a, std::string_view b)
{
    // MIME types compare without regard to case; owners spell image/x-MS-bmp both ways.
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Byte is const where the bytes must stay as given; PNG data may otherwise be joined in place.
template <typename Byte>
ReducedPicture DecodeByType(std::string_view mimeType, std::span<Byte> bytes, int coverWidth, int coverHeight)
{
    if (SameType(mimeType, "image/png")) {
        if constexpr (std::is_const_v<Byte>)
            return {DecodePng(bytes)};
        else
            return DecodePng(bytes, coverWidth, coverHeight);
    }
    if (SameType(mimeType, "image/bmp") || SameType(mimeType, "image/x-bmp")
        || SameType(mimeType, "image/x-ms-bmp"))
        return {DecodeBmp(bytes)};
    if (SameType(mimeType, "image/jpeg"))
        return DecodeJpeg(bytes, coverWidth, coverHeight);
    if (SameType(mimeType, "image/webp"))
        return DecodeWebp(bytes, coverWidth, coverHeight);
    for (const char* format : {"tiff", "gif"})
        if (SameType(mimeType, std::string("image/") + format))
            return {DecodeWithQt(format, bytes)};
    throw EInvalidGraphic("the type is not a picture type this program reads");
}

// Calls visit with every pixel's alpha byte: the high byte of a native 0xAARRGGBB word and the
// last of R G B A alike. Stops early when visit returns false.
template <typename Visit>
void ForEachAlpha(PixelBuffer& pixels, Visit visit)
{
    for (int y = 0; y < pixels.Height(); ++y) {
        std::uint8_t* row = pixels.RowBytes(y);
        for (int x = 0; x < pixels.Width(); ++x)
            if (!visit(row[4 * std::size_t(x) + 3]))
                return;
    }
}

// Some programs leave the alpha channel empty on pictures that are meant to be opaque; showing
// those as fully transparent would show nothing at all.
void MakeOpaqueIfAlphaIsZero(PixelBuffer& pixels)
{
    static_assert(std::endian::native == std::endian::little, "the alpha of 0xAARRGGBB is its last byte");
    if (pixels.Format() == PixelFormat::Rgb24)
        return;
    bool anyAlpha = false;
    ForEachAlpha(pixels, [&anyAlpha](std::uint8_t alpha) { return !(anyAlpha = alpha != 0); });
    if (!anyAlpha)
        ForEachAlpha(pixels, [](std::uint8_t& alpha) {
            alpha = 0xFF;
            return true;
        });
}

template <typename Byte>
ReducedPicture Decode(std::string_view mimeType, std::span<Byte> bytes, int coverWidth, int coverHeight)
{
    try {
        if (bytes.empty())
            throw EInvalidGraphic("the data is empty");
        ClearUpperVectorHalves(); // the window system's code may have left them set
        ReducedPicture picture = DecodeByType(mimeType, bytes, coverWidth, coverHeight);
        // A reduced picture had its alpha judged whole as it was decoded; its averages may round
        // a faint alpha down to zero.
        if (picture.level == 0)
            MakeOpaqueIfAlphaIsZero(picture.pixels);
        return picture;
    } catch (const EInvalidGraphic& cause) {
        throw EInvalidGraphic("Cannot decode the " + std::string(mimeType) + " data: " + cause.Message(), cause);
    }
}

} // namespace

const std::vector<std::string>& ClipboardImageTypes()
{
    static const std::vector<std::string> types = {"image/png",  "image/bmp",  "image/x-bmp",
                                                   "image/x-MS-bmp", "image/tiff", "image/jpeg",
                                                   "image/gif",  "image/webp"};
    return types;
}

PixelBuffer DecodeImage(std::string_view mimeType, std::span<const std::uint8_t> bytes)
{
    return Decode(mimeType, bytes, 0, 0).pixels;
}

PixelBuffer DecodeImage(std::string_view mimeType, std::span<std::uint8_t> bytes)
{
    return Decode(mimeType, bytes, 0, 0).pixels;
}

ReducedPicture DecodeImageCovering(std::string_view mimeType, std::span<std::uint8_t> bytes, int coverWidth,
                                   int coverHeight)
{
    return Decode(mimeType, bytes, coverWidth, coverHeight);
}

} // namespace clipview

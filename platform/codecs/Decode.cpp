// SPDX-License-Identifier: MIT
// Finds the decoder for a MIME type in the table and applies the rules every decoded picture
// follows.
#include "Decode.h"

#include "CodecTable.h"
#include "Exception.h"
#include "PictureTags.h"
#include "ScreenColours.h"
#include "VectorState.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <utility>

namespace clipview {

namespace {

bool SameType(std::string_view a, std::string_view b)
{
    // MIME types compare without regard to case; owners spell image/x-MS-bmp both ways.
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The table's row for the type; none when the program reads no such type.
const Codec* CodecFor(std::string_view mimeType)
{
    const std::span<const Codec> codecs = Codecs();
    const auto row = std::ranges::find_if(codecs, [mimeType](const Codec& codec) { return SameType(codec.mimeType, mimeType); });
    return row == codecs.end() ? nullptr : &*row;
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

} // namespace

const std::vector<std::string>& ClipboardImageTypes()
{
    static const std::vector<std::string> types = [] {
        std::vector<std::string> names;
        for (const Codec& codec : Codecs())
            names.emplace_back(codec.mimeType);
        return names;
    }();
    return types;
}

std::vector<std::string> ReadingOrder(std::vector<std::string> offered)
{
    const auto tiff = std::ranges::find(offered, "image/tiff");
    if (offered.size() > 1 && tiff != offered.end())
        std::rotate(offered.begin(), tiff, std::next(tiff));
    return offered;
}

ReducedPicture DecodeImage(std::string_view mimeType, std::span<std::uint8_t> bytes, int coverWidth, int coverHeight,
                           std::span<const std::uint8_t> screenProfile)
{
    try {
        if (bytes.empty())
            throw EInvalidGraphic("the data is empty");
        ClearUpperVectorHalves(); // the window system's code may have left them set
        const Codec* codec = CodecFor(mimeType);
        if (codec == nullptr)
            throw EInvalidGraphic("the type is not a picture type this program reads");
        // Read before the decoder uses the bytes as working space. The cover size is the upright
        // picture's; a picture stored on its side covers it turned.
        const PictureTags tags = ReadPictureTags(codec->mimeType, bytes);
        const bool swapped = SwapsSides(tags.orientation);
        ReducedPicture picture =
            codec->decode(bytes, swapped ? coverHeight : coverWidth, swapped ? coverWidth : coverHeight);
        // A reduced picture had its alpha judged whole as it was decoded; its averages may round
        // a faint alpha down to zero.
        if (picture.level == 0)
            MakeOpaqueIfAlphaIsZero(picture.pixels);
        // Converted at the size decoded: a reduced picture costs a fraction of the whole.
        ConvertToScreenColours(picture.pixels, tags.colourSpace, screenProfile);
        // Turned at the size decoded, so a reduced picture never turns its whole.
        picture.pixels = TurnedUpright(std::move(picture.pixels), tags.orientation);
        return picture;
    } catch (const EInvalidGraphic& cause) {
        throw EInvalidGraphic("Cannot decode the " + std::string(mimeType) + " data: " + cause.Message(), cause);
    }
}

} // namespace clipview

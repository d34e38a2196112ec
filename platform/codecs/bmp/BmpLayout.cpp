// SPDX-License-Identifier: MIT
// Reads and checks the headers of a BMP file or bare DIB.
#include "BmpLayout.h"

#include "Exception.h"
#include "PixelBuffer.h"

#include <bit>
#include <string>

namespace clipview {

namespace {

// The headers are read once into an InfoHeader, whatever their kind, and then turned step by step
// into a BmpLayout that the pixel decoder can follow without further bounds checks. The order
// matters: the format is checked before the bit count is used in shifts, the palette's end must be
// known before the pixel offset can be judged, and the rows are measured last, against the size of
// the data. Each failed check throws EInvalidGraphic, so no half-checked layout gets out.
constexpr std::uint32_t kCompressionRgb = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitfields = 3;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Little-endian fields of the data, each checked to lie inside it.
class LittleEndian {
public:
    explicit LittleEndian(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Subtracts from the size instead of adding at and count, whose sum could wrap around for
    // large values.
    void Need(std::uint64_t at, std::uint64_t count) const
    {
        if (at > bytes_.size() || count > bytes_.size() - at)
            throw EInvalidGraphic("the bitmap's headers or palette are cut short");
    }
    std::uint8_t U8(std::size_t at) const
    {
        Need(at, 1);
        return bytes_[at];
    }
    std::uint16_t U16(std::size_t at) const { return std::uint16_t(U8(at) | U8(at + 1) << 8); }
    std::uint32_t U32(std::size_t at) const { return U16(at) | std::uint32_t(U16(at + 2)) << 16; }
    std::int32_t I32(std::size_t at) const { return std::int32_t(U32(at)); }

private:
    std::span<const std::uint8_t> bytes_;
};

struct InfoHeader {
    std::uint32_t size;
    // Width and height are 64 bits wide so that the lowest 32-bit height, -2147483648, can be
    // negated without overflow.
    std::int64_t width;
    std::int64_t height;
    std::uint16_t planes;
    std::uint16_t bitCount;
    std::uint32_t compression;
    std::uint32_t colorsUsed;
};

InfoHeader ReadInfoHeader(const LittleEndian& data, std::size_t at)
{
    const std::uint32_t size = data.U32(at);
    // The later offsets hold only for these sizes, so another size is refused before its fields
    // are read.
    if (size != kCoreHeaderSize && size != 40 && size != 52 && size != 56 && size != 108 && size != 124)
        throw EInvalidGraphic("a bitmap info header of " + std::to_string(size) + " bytes is of no known kind");
    data.Need(at, size);
    // The 12-byte header has 16-bit sizes and neither a compression nor a colour count. It gets
    // uncompressed and 0, which ReadPalette takes as a full palette.
    if (size == kCoreHeaderSize)
        return {size, data.U16(at + 4), data.U16(at + 6), data.U16(at + 8), data.U16(at + 10), kCompressionRgb, 0};
    return {size,           data.I32(at + 4),  data.I32(at + 8), data.U16(at + 12), data.U16(at + 14),
            data.U32(at + 16), data.U32(at + 32)};
}

// Must pass before the masks, palette and rows are worked out: they shift by the bit count, and
// the decoder divides by it.
void CheckFormat(const InfoHeader& header)
{
    const std::string bits = std::to_string(header.bitCount);
    if (header.planes != 1)
        throw EInvalidGraphic("a bitmap has one plane, this one claims " + std::to_string(header.planes));
    if (header.compression == kCompressionRle8 || header.compression == kCompressionRle4)
        throw EInvalidGraphic("run-length compressed bitmaps are not supported");
    if (header.compression == kCompressionBitfields) {
        if (header.bitCount != 16 && header.bitCount != 32)
            throw EInvalidGraphic("bit fields need 16 or 32 bits a pixel, not " + bits);
    } else if (header.compression != kCompressionRgb) {
        throw EInvalidGraphic("bitmap compression " + std::to_string(header.compression) + " is not supported");
    }
    const int bitCount = header.bitCount;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        throw EInvalidGraphic("a bitmap of " + bits + " bits a pixel is not supported");
}

void SetSize(BmpLayout& layout, const InfoHeader& header)
{
    // A negative height marks rows stored top to bottom.
    layout.topDown = header.height < 0;
    const std::int64_t height = layout.topDown ? -header.height : header.height;
    // Checked while still 64 bits wide, since the casts to int below would cut off a larger value
    // unnoticed.
    CheckPictureSize(header.width, height);
    layout.width = int(header.width);
    layout.height = int(height);
    layout.bitCount = header.bitCount;
}

bool IsContiguous(std::uint32_t mask)
{
    // Shifted down, an unbroken run plus one is a power of two: 0x03E0 becomes 0x1F, then 0x20. A
    // mask of 0x05 gives 6, which has two bits set, and fails.
    return mask == 0 || std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

void CheckMasks(const BmpLayout& layout)
{
    const std::uint32_t masks[] = {layout.redMask, layout.greenMask, layout.blueMask, layout.alphaMask};
    std::uint32_t seen = 0;
    for (std::uint32_t mask : masks) {
        // The bits seen so far show an overlap with an earlier channel. An empty mask passes here,
        // as alpha may be missing.
        if (!IsContiguous(mask) || (mask & seen) != 0)
            throw EInvalidGraphic("the bitmap's colour masks are not separate runs of bits");
        seen |= mask;
    }
    // A shift by 32 is undefined for a 32-bit value, hence the test for fewer bits first. For
    // 16-bit pixels a mask bit at 0x10000 is left as 1 and refused.
    if (layout.bitCount < 32 && (seen >> layout.bitCount) != 0)
        throw EInvalidGraphic("the bitmap's colour masks reach beyond its pixels");
    if ((layout.redMask | layout.greenMask | layout.blueMask) == 0)
        throw EInvalidGraphic("the bitmap's colour masks are empty");
}

// Uncompressed pixels have fixed channels: 5-5-5 in 16 bits, and in 32 bits a fourth byte that
// is alpha when any pixel sets it (the caller makes an all-zero alpha opaque).
void SetMasks(BmpLayout& layout, const InfoHeader& header, const LittleEndian& data, std::size_t at)
{
    if (header.compression == kCompressionBitfields) {
        layout.redMask = data.U32(at);
        layout.greenMask = data.U32(at + 4);
        layout.blueMask = data.U32(at + 8);
        // Only headers of 56 bytes or more have an alpha mask. The others get 0, which the decoder
        // reads as opaque.
        layout.alphaMask = header.size >= 56 ? data.U32(at + 12) : 0;
    } else if (header.bitCount == 16) {
        layout.redMask = 0x7C00, layout.greenMask = 0x03E0, layout.blueMask = 0x001F;
    } else {
        layout.redMask = 0xFF0000, layout.greenMask = 0x00FF00, layout.blueMask = 0x0000FF;
        layout.alphaMask = header.bitCount == 32 ? 0xFF000000 : 0;
    }
    CheckMasks(layout);
}

// Returns where the colour table ends. Pictures of more than 8 bits may carry one as a hint
// for palette displays; it is skipped.
std::uint64_t ReadPalette(BmpLayout& layout, const InfoHeader& header, const LittleEndian& data, std::size_t at)
{
    // Entries are blue, green, red, followed by a fourth byte except after the 12-byte header.
    const std::uint64_t entrySize = header.size == kCoreHeaderSize ? 3 : 4;
    std::uint64_t colors = header.colorsUsed;
    if (header.bitCount <= 8) {
        const std::uint64_t most = std::uint64_t{1} << header.bitCount;
        if (colors > most)
            throw EInvalidGraphic("a palette of " + std::to_string(colors) + " colours is too large for "
                                  + std::to_string(header.bitCount) + "-bit pixels");
        // A count of zero stands for as many colours as the bits allow, such as 256 for 8 bits.
        colors = colors == 0 ? most : colors;
    }
    // Checked for the whole table before the loop, and also for a table that is skipped, since the
    // pixels may start at its end. The product is taken in 64 bits, so a huge count cannot wrap.
    data.Need(at, colors * entrySize);
    if (header.bitCount <= 8)
        for (std::uint64_t i = 0; i < colors; ++i) {
            const std::size_t entry = at + i * entrySize;
            // The fourth byte is ignored and each colour made opaque: bytes 0x10, 0x20, 0x30
            // become 0xFF302010.
            layout.palette.push_back(0xFF000000u | std::uint32_t(data.U8(entry + 2)) << 16 | data.U16(entry));
        }
    return at + colors * entrySize;
}

void SetRows(BmpLayout& layout, std::uint64_t dataSize)
{
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) /
    // 32 * 4 gives 16 bytes.
    layout.rowStride = (std::uint64_t(layout.width) * layout.bitCount + 31) / 32 * 4;
    const std::uint64_t pixelBytes = std::uint64_t(layout.rowStride) * layout.height;
    // The offset is tested first, so the subtraction cannot go below zero.
    if (layout.pixelOffset > dataSize || pixelBytes > dataSize - layout.pixelOffset)
        throw EInvalidGraphic("the bitmap's pixel data is cut short: it needs " + std::to_string(pixelBytes)
                              + " bytes from offset " + std::to_string(layout.pixelOffset) + " of "
                              + std::to_string(dataSize));
}

} // namespace

BmpLayout ReadBmpLayout(std::span<const std::uint8_t> bytes)
{
    const LittleEndian data(bytes);
    // A bare DIB starts with its header size instead. None of the accepted sizes has 'B', 66, as
    // its low byte, so the two cannot be confused.
    const bool wholeFile = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
    const std::size_t infoAt = wholeFile ? kFileHeaderSize : 0;
    const InfoHeader header = ReadInfoHeader(data, infoAt);
    CheckFormat(header);
    BmpLayout layout;
    SetSize(layout, header);
    // A plain info header is followed by the three masks; the later headers hold them inside.
    std::size_t paletteAt = infoAt + header.size;
    // Offset 40 is right for the masks both after a plain header and inside a longer one. Indexed
    // pixels need no masks.
    if (header.bitCount > 8)
        SetMasks(layout, header, data, infoAt + kInfoHeaderSize);
    if (header.size == kInfoHeaderSize && header.compression == kCompressionBitfields)
        paletteAt += 12;
    const std::uint64_t paletteEnd = ReadPalette(layout, header, data, paletteAt);
    // The file's size field is left unread: writers get it wrong, and the data's own size counts.
    layout.pixelOffset = wholeFile ? data.U32(10) : paletteEnd;
    // A gap before the pixels is allowed, an overlap is not: a file with a 40-byte header and 256
    // colours has its palette end at 14 + 40 + 1024 = 1078, the lowest offset accepted.
    if (layout.pixelOffset < paletteEnd)
        throw EInvalidGraphic("the bitmap's pixel data overlaps its headers");
    SetRows(layout, bytes.size());
    return layout;
}

} // namespace clipview

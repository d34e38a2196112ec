// SPDX-License-Identifier: MIT
// Walks GIF data block by block, refusing anything cut short or malformed.
#include "GifCheck.h"

#include "Exception.h"
#include "PixelBuffer.h"

#include <array>
#include <cstring>
#include <string>

namespace clipview {

namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr unsigned kMaxCodeBits = 12;
constexpr unsigned kTableSize = 1u << kMaxCodeBits;

// Reads the data front to back; every read names what it was looking for, so a refusal says
// which part the data ended in.
class GifCursor {
public:
    explicit GifCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return offset_; }
    bool AtEnd() const { return offset_ == bytes_.size(); }

    std::span<const std::uint8_t> Take(std::size_t count, const char* what)
    {
        if (count > bytes_.size() - offset_)
            throw EInvalidGraphic("the GIF data ends inside " + std::string(what) + " at byte " +
                                  std::to_string(bytes_.size()));
        const std::span<const std::uint8_t> taken = bytes_.subspan(offset_, count);
        offset_ += count;
        return taken;
    }
    std::uint8_t Byte(const char* what) { return Take(1, what)[0]; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

unsigned Word(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return unsigned(bytes[at]) | unsigned(bytes[at + 1]) << 8;
}

// A colour table flag in bit 7 of a packed field; its size, 3 * 2^(n+1) bytes, in bits 0-2.
void SkipColourTable(GifCursor& cursor, std::uint8_t packed, const char* what)
{
    if (packed & 0x80)
        cursor.Take(std::size_t{3} << ((packed & 0x07) + 1), what);
}

// Sub-blocks are a length byte and that many bytes, ended by a zero length.
void SkipSubBlocks(GifCursor& cursor, const char* what)
{
    while (std::uint8_t length = cursor.Byte(what))
        cursor.Take(length, what);
}

// Counts the pixels an image's LZW codes stand for without producing them: only the length of
// each table entry matters. Qt fills pixels the codes leave out with black, so too few is a
// damaged image.
class LzwPixelCounter {
public:
    explicit LzwPixelCounter(unsigned minimumCodeSize)
        : clearCode_(1u << minimumCodeSize), minimumCodeSize_(minimumCodeSize)
    {
        for (unsigned code = 0; code < clearCode_; ++code)
            lengths_[code] = 1;
        Reset();
    }

    // Returns false once the end code has come; later bytes are padding.
    bool Feed(std::span<const std::uint8_t> data, std::size_t offset)
    {
        for (std::uint8_t byte : data) {
            bits_ |= std::uint32_t(byte) << bitCount_;
            for (bitCount_ += 8; bitCount_ >= codeBits_;) {
                const unsigned code = bits_ & ((1u << codeBits_) - 1);
                bits_ >>= codeBits_;
                bitCount_ -= codeBits_;
                if (!Code(code, offset))
                    return false;
            }
        }
        return true;
    }

    std::uint64_t Pixels() const { return pixels_; }

private:
    void Reset()
    {
        codeBits_ = minimumCodeSize_ + 1;
        next_ = clearCode_ + 2;
        previous_ = kNone;
    }

    bool Code(unsigned code, std::size_t offset)
    {
        if (code == clearCode_) {
            Reset();
            return true;
        }
        if (code == clearCode_ + 1)
            return false;
        std::uint32_t length = 0;
        if (code < clearCode_ || (previous_ != kNone && code < next_))
            length = lengths_[code];
        else if (previous_ != kNone && code == next_ && next_ < kTableSize)
            length = lengths_[previous_] + 1;
        else
            throw EInvalidGraphic("the GIF image data holds an impossible LZW code in the block at byte " +
                                  std::to_string(offset));
        pixels_ += length;
        if (previous_ != kNone && next_ < kTableSize) {
            lengths_[next_] = lengths_[previous_] + 1;
            if (++next_ == (1u << codeBits_) && codeBits_ < kMaxCodeBits)
                ++codeBits_;
        }
        previous_ = code;
        return true;
    }

    static constexpr unsigned kNone = kTableSize;
    const unsigned clearCode_;
    const unsigned minimumCodeSize_;
    unsigned codeBits_ = 0;
    unsigned next_ = 0;
    unsigned previous_ = kNone;
    std::uint32_t bits_ = 0;
    unsigned bitCount_ = 0;
    std::uint64_t pixels_ = 0;
    std::array<std::uint32_t, kTableSize> lengths_{};
};

// Qt's reader paints the first image on a canvas of the screen's size, a zero side taken from the
// image's far edge, before it reads a pixel; its size report disagrees for large screens, so the
// canvas is measured here.
void CheckCanvasSize(std::span<const std::uint8_t> screen, std::span<const std::uint8_t> image)
{
    auto side = [&](std::size_t at) {
        const unsigned declared = Word(screen, at);
        return declared != 0 ? declared : Word(image, at) + Word(image, at + 4);
    };
    CheckPictureSize(side(0), side(2));
}

void CheckImage(GifCursor& cursor, std::span<const std::uint8_t> screen, bool first)
{
    const std::size_t start = cursor.Offset() - 1;
    const std::span<const std::uint8_t> descriptor = cursor.Take(9, "an image descriptor");
    if (first)
        CheckCanvasSize(screen, descriptor);
    const std::uint64_t pixelCount = std::uint64_t{Word(descriptor, 4)} * Word(descriptor, 6);
    SkipColourTable(cursor, descriptor[8], "a local colour table");
    const unsigned minimumCodeSize = cursor.Byte("an image's LZW code size");
    // Pixel values have at most 8 bits, so the starting code size does too.
    if (minimumCodeSize < 2 || minimumCodeSize > 8)
        throw EInvalidGraphic("the GIF image at byte " + std::to_string(start) + " states an LZW code size of " +
                              std::to_string(minimumCodeSize));
    LzwPixelCounter counter(minimumCodeSize);
    // The counter stops once the end code has come; later sub-blocks are only skipped.
    bool endCodeToCome = true;
    while (std::uint8_t length = cursor.Byte("image data")) {
        const std::size_t offset = cursor.Offset() - 1;
        const std::span<const std::uint8_t> data = cursor.Take(length, "image data");
        endCodeToCome = endCodeToCome && counter.Feed(data, offset);
    }
    if (counter.Pixels() < pixelCount)
        throw EInvalidGraphic("the GIF image at byte " + std::to_string(start) + " has data for " +
                              std::to_string(counter.Pixels()) + " of its " + std::to_string(pixelCount) +
                              " pixels");
}

} // namespace

void CheckGifStructure(std::span<const std::uint8_t> bytes)
{
    GifCursor cursor(bytes);
    const std::span<const std::uint8_t> header = cursor.Take(6, "the header");
    if (std::memcmp(header.data(), "GIF87a", 6) != 0 && std::memcmp(header.data(), "GIF89a", 6) != 0)
        throw EInvalidGraphic("the data does not start with a GIF87a or GIF89a header");
    const std::span<const std::uint8_t> screen = cursor.Take(7, "the logical screen descriptor");
    SkipColourTable(cursor, screen[4], "the global colour table");
    int images = 0;
    for (;;) {
        if (cursor.AtEnd())
            throw EInvalidGraphic("the GIF data ends at byte " + std::to_string(cursor.Offset()) +
                                  " without its trailer");
        const std::uint8_t introducer = cursor.Byte("a block");
        if (introducer == kTrailer)
            break;
        if (introducer == kExtensionIntroducer) {
            cursor.Byte("an extension label");
            SkipSubBlocks(cursor, "an extension");
        } else if (introducer == kImageSeparator) {
            CheckImage(cursor, screen, images == 0);
            ++images;
        } else {
            throw EInvalidGraphic("the GIF data holds an unknown block type " + std::to_string(introducer) +
                                  " at byte " + std::to_string(cursor.Offset() - 1));
        }
    }
    if (images == 0)
        throw EInvalidGraphic("the GIF data holds no image");
}

} // namespace clipview

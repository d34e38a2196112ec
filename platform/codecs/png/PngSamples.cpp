// SPDX-License-Identifier: MIT
// Sample conversion for every PNG colour type and depth.
#include "PngSamples.h"

#include "Packing.h"

namespace clipview {

namespace {

// Turns stored PNG samples into 0xAARRGGBB words in two ways. The constructor works out every
// possible word in advance for palettes and for grey of up to 8 bits, so those rows need one table
// lookup per pixel. The other types are assembled pixel by pixel from their channels, and a
// transparent colour is compared as each row passes. Nothing changes after construction, so rows
// may be converted in any order.
constexpr std::uint32_t kOpaque = 0xFF000000u;

std::uint32_t Word(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha)
{
    return alpha << 24 | red << 16 | green << 8 | blue;
}

std::uint16_t BigEndian16(const std::uint8_t* bytes)
{
    return std::uint16_t(bytes[0] << 8 | bytes[1]);
}

// libpng compares stored values with the transparent one's low bits only, as many as a sample has.
std::uint16_t SampleMask(int bitDepth)
{
    return std::uint16_t((1u << bitDepth) - 1);
}

} // namespace

// opaque_ is judged from the layout alone: any transparency data clears it, even a palette's whose
// alphas are all 255.
PngSamples::PngSamples(const PngLayout& layout)
    : colour_(layout.colour), bitDepth_(layout.bitDepth),
      opaque_((layout.colour == PngColour::Grey || layout.colour == PngColour::Rgb || layout.colour == PngColour::Palette)
              && layout.transparency.empty())
{
    // Grey needs at least 2 bytes of transparency here and the other types 6, one big-endian pair
    // per channel. A palette's transparency is a list of alphas instead, used below.
    if (!layout.transparency.empty() && colour_ != PngColour::Palette) {
        const std::uint16_t mask = SampleMask(bitDepth_);
        const std::uint8_t* data = layout.transparency.data();
        transparent_ = colour_ == PngColour::Grey
                           ? std::array<std::uint16_t, 3>{std::uint16_t(BigEndian16(data) & mask), 0, 0}
                           : std::array<std::uint16_t, 3>{std::uint16_t(BigEndian16(data) & mask),
                                                          std::uint16_t(BigEndian16(data + 2) & mask),
                                                          std::uint16_t(BigEndian16(data + 4) & mask)};
    }
    if (colour_ == PngColour::Palette) {
        // libpng keeps 256 entries, those the PLTE chunk leaves out black and opaque.
        table_.fill(kOpaque);
        for (std::size_t i = 0; i < layout.PaletteEntries(); ++i) {
            const std::uint8_t* rgb = &layout.palette[3 * i];
            // The alpha list may be shorter than the palette: with 2 alphas and 4 colours, entries
            // 2 and 3 become opaque.
            const std::uint32_t alpha = i < layout.transparency.size() ? layout.transparency[i] : 0xFF;
            table_[i] = Word(rgb[0], rgb[1], rgb[2], alpha);
        }
    } else if (colour_ == PngColour::Grey && bitDepth_ <= 8) {
        // The division is exact for depths 1, 2, 4 and 8, giving 255, 85, 17 and 1, so the largest
        // value always reaches 255; a 2-bit 2 becomes 170.
        const std::uint32_t scale = 255 / SampleMask(bitDepth_);
        for (std::uint32_t value = 0; value <= SampleMask(bitDepth_); ++value) {
            const std::uint32_t grey = value * scale;
            const bool clear = transparent_ && (*transparent_)[0] == value;
            table_[value] = Word(grey, grey, grey, clear ? 0 : 0xFF);
        }
    }
}

void PngSamples::ToWords(const std::uint8_t* samples, std::uint32_t* words, int count) const
{
    // Must match the cases in which the constructor fills table_; 16-bit grey has too many values
    // for its 256 entries.
    const bool indexed = colour_ == PngColour::Palette || (colour_ == PngColour::Grey && bitDepth_ <= 8);
    if (indexed)
        LookUp(samples, words, count);
    else
        TruecolourToWords(samples, words, count);
}

// Samples under a byte fill it from its high bits down, the first pixel highest.
void PngSamples::LookUp(const std::uint8_t* samples, std::uint32_t* words, int count) const
{
    if (bitDepth_ == 8) {
        for (int x = 0; x < count; ++x)
            words[x] = table_[samples[x]];
        return;
    }
    const int perByte = 8 / bitDepth_;
    const unsigned mask = SampleMask(bitDepth_);
    for (int x = 0; x < count; ++x) {
        // At 2 bits, pixel 5 is the second in byte 1, so the shift is 8 - 2 * 2 = 4.
        const int shift = 8 - bitDepth_ * (x % perByte + 1);
        words[x] = table_[(samples[x / perByte] >> shift) & mask];
    }
}

void PngSamples::TruecolourToWords(const std::uint8_t* samples, std::uint32_t* words, int count) const
{
    const std::size_t sampleBytes = std::size_t(bitDepth_ / 8);
    // Points at a sample's first byte, which is the high one at 16 bits, so reading that byte
    // alone cuts 0x12FF to 0x12.
    const auto at = [&](int x, int channels, int channel) {
        return samples + (std::size_t(x) * std::size_t(channels) + std::size_t(channel)) * sampleBytes;
    };
    // A stored value at full depth, which the transparent colour is compared with.
    const auto value = [&](int x, int channels, int channel) {
        // The cut byte would not do: 0x1234 and 0x12FF both shorten to 0x12, yet only one can be
        // the transparent colour.
        const std::uint8_t* sample = at(x, channels, channel);
        return sampleBytes == 2 ? BigEndian16(sample) : std::uint16_t(*sample);
    };
    switch (colour_) {
    case PngColour::Grey: // 16 bits; smaller greys are looked up
        for (int x = 0; x < count; ++x) {
            const std::uint32_t grey = *at(x, 1, 0);
            const bool clear = transparent_ && value(x, 1, 0) == (*transparent_)[0];
            words[x] = Word(grey, grey, grey, clear ? 0 : 0xFF);
        }
        return;
    case PngColour::GreyAlpha:
        for (int x = 0; x < count; ++x) {
            const std::uint32_t grey = *at(x, 2, 0);
            words[x] = Word(grey, grey, grey, *at(x, 2, 1));
        }
        return;
    case PngColour::Rgb:
        if (sampleBytes == 1)
            RgbToWords(samples, words, count);
        else
            for (int x = 0; x < count; ++x)
                words[x] = Word(*at(x, 3, 0), *at(x, 3, 1), *at(x, 3, 2), 0xFF);
        // Runs after the conversion because it clears alpha in finished words, leaving their
        // colour; all three channels must match.
        if (transparent_)
            for (int x = 0; x < count; ++x)
                if (value(x, 3, 0) == (*transparent_)[0] && value(x, 3, 1) == (*transparent_)[1]
                    && value(x, 3, 2) == (*transparent_)[2])
                    words[x] &= ~kOpaque;
        return;
    case PngColour::Rgba:
        if (sampleBytes == 1)
            RgbaToWords(samples, words, count);
        else
            for (int x = 0; x < count; ++x)
                words[x] = Word(*at(x, 4, 0), *at(x, 4, 1), *at(x, 4, 2), *at(x, 4, 3));
        return;
    case PngColour::Palette: return; // looked up
    }
}

} // namespace clipview

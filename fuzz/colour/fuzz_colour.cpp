// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the colour module as a profile: the picture's, over a few pixels of
// every format; the screen's, under a picture tagged with a wide profile; a CMYK picture's; and,
// read as numbers, PNG's gAMA and cHRM. It must never crash or leak, must keep every alpha, and
// must leave the pixels exactly as they were whenever it says it did not convert them.
#include "InkColours.h"
#include "ScreenColours.h"

#include <lcms2.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace {

using clipview::PixelBuffer;
using clipview::PixelFormat;

constexpr PixelFormat kFormats[] = {PixelFormat::Argb32, PixelFormat::Argb32Premultiplied, PixelFormat::Rgb24,
                                    PixelFormat::Rgba32};

// A few pixels of every kind: extremes, greys, saturated colours, partial and zero alpha.
PixelBuffer Pixels(PixelFormat format)
{
    constexpr std::uint8_t kSamples[] = {0, 1, 60, 128, 180, 254, 255};
    PixelBuffer pixels(7, 3, format);
    for (int y = 0; y < pixels.Height(); ++y) {
        std::uint8_t* row = pixels.RowBytes(y);
        const std::size_t bytes = format == PixelFormat::Rgb24 ? 3 : 4;
        for (std::size_t i = 0; i < std::size_t(pixels.Width()) * bytes; ++i)
            row[i] = kSamples[(i + std::size_t(y) * 3) % std::size(kSamples)];
        // Premultiplied colours never exceed their alpha, the last byte of each word.
        if (format == PixelFormat::Argb32Premultiplied)
            for (std::size_t x = 0; x < std::size_t(pixels.Width()); ++x)
                for (std::size_t c = 0; c < 3; ++c)
                    row[4 * x + c] = std::min(row[4 * x + c], row[4 * x + 3]);
    }
    return pixels;
}

std::vector<std::uint8_t> Snapshot(PixelBuffer& pixels)
{
    return {pixels.Bytes(), pixels.Bytes() + pixels.ByteSize()};
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Converts every format, and checks what a conversion must keep.
void ConvertEveryFormat(const clipview::PictureColourSpace& picture, std::span<const std::uint8_t> screen)
{
    for (const PixelFormat format : kFormats) {
        PixelBuffer pixels = Pixels(format);
        const std::vector<std::uint8_t> before = Snapshot(pixels);
        const bool converted = clipview::ConvertToScreenColours(pixels, picture, screen);
        const std::vector<std::uint8_t> after = Snapshot(pixels);
        if (!converted && after != before)
            Fail("pixels changed without a conversion");
        if (format != PixelFormat::Rgb24)
            for (int y = 0; y < pixels.Height(); ++y)
                for (int x = 0; x < pixels.Width(); ++x) {
                    const std::size_t alpha = std::size_t(pixels.RowBytes(y) - pixels.Bytes()) + 4 * std::size_t(x) + 3;
                    if (after[alpha] != before[alpha])
                        Fail("an alpha changed");
                }
    }
}

// A wide matrix profile, as the picture's profile when the input is the screen's.
const std::vector<std::uint8_t>& WideProfile()
{
    static const std::vector<std::uint8_t> bytes = [] {
        const cmsCIExyY white{0.3127, 0.3290, 1.0};
        const cmsCIExyYTRIPLE primaries{{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
        cmsToneCurve* curve = cmsBuildGamma(nullptr, 1.8);
        cmsToneCurve* curves[3] = {curve, curve, curve};
        cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
        cmsUInt32Number size = 0;
        cmsSaveProfileToMem(profile, nullptr, &size);
        std::vector<std::uint8_t> saved(size);
        cmsSaveProfileToMem(profile, saved.data(), &size);
        cmsCloseProfile(profile);
        cmsFreeToneCurve(curve);
        return saved;
    }();
    return bytes;
}

std::uint32_t BigEndian32(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    clipview::PictureColourSpace tagged;
    tagged.iccProfile.assign(bytes.begin(), bytes.end());
    ConvertEveryFormat(tagged, {});

    clipview::PictureColourSpace wide;
    wide.iccProfile = WideProfile();
    ConvertEveryFormat(wide, bytes);

    for (const auto storage : {clipview::InkStorage::Plain, clipview::InkStorage::Inverted}) {
        PixelBuffer inks = Pixels(PixelFormat::Argb32);
        const std::vector<std::uint8_t> before = Snapshot(inks);
        if (!clipview::ConvertInksToSrgb(inks, storage, bytes) && Snapshot(inks) != before)
            Fail("inks changed without a conversion");
    }

    if (size >= 36) {
        clipview::PngGammaAndChromaticities stated;
        std::uint32_t* fields[] = {&stated.gamma, &stated.whiteX, &stated.whiteY, &stated.redX, &stated.redY,
                                   &stated.greenX, &stated.greenY, &stated.blueX, &stated.blueY};
        for (std::size_t i = 0; i < std::size(fields); ++i)
            *fields[i] = BigEndian32(data + 4 * i);
        clipview::PictureColourSpace png;
        png.pngGammaAndChromaticities = stated;
        ConvertEveryFormat(png, {});
    }
    return 0;
}

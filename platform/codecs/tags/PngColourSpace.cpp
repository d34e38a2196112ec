// SPDX-License-Identifier: MIT
// A PNG's colour chunks, all of which come before its image data.
#include "ColourSpaceTags.h"
#include "ContainerTags.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace clipview {

namespace {

constexpr std::size_t kMaxNameBytes = 79;
constexpr std::size_t kInflateStep = 64 * 1024;

std::uint32_t BigEndian32(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

// The profile an iCCP chunk holds after its name (1 to 79 bytes and a zero) and its method
// (0, deflate), as a zlib stream; empty when the stream is damaged, cut short or too large.
std::vector<std::uint8_t> InflatedProfile(std::span<const std::uint8_t> data)
{
    const auto name = data.first(std::min(data.size(), kMaxNameBytes + 1));
    const auto end = std::ranges::find(name, 0);
    if (end == name.begin() || end == name.end() || data.size() - std::size_t(end - name.begin()) < 2 || end[1] != 0)
        return {};
    const std::span<const std::uint8_t> stream = data.subspan(std::size_t(end - name.begin()) + 2);
    z_stream inflater{};
    if (inflateInit(&inflater) != Z_OK)
        return {};
    inflater.next_in = const_cast<Bytef*>(stream.data()); // zlib only reads it
    inflater.avail_in = uInt(stream.size());
    std::vector<std::uint8_t> profile;
    int outcome = Z_OK;
    while (outcome == Z_OK && profile.size() < kMaxProfileBytes) {
        const std::size_t done = profile.size();
        profile.resize(done + kInflateStep);
        inflater.next_out = profile.data() + done;
        inflater.avail_out = uInt(kInflateStep);
        outcome = inflate(&inflater, Z_NO_FLUSH);
        profile.resize(done + kInflateStep - inflater.avail_out);
    }
    inflateEnd(&inflater);
    if (outcome != Z_STREAM_END)
        profile.clear();
    return profile;
}

} // namespace

PictureColourSpace ReadPngColourSpace(std::span<const std::uint8_t> png)
{
    PictureColourSpace colourSpace;
    bool iccp = false;
    std::optional<std::uint32_t> gamma;
    std::optional<std::array<std::uint32_t, 8>> chromaticities;
    // Each chunk counts once, the first of it, as libpng reads a picture that repeats one.
    ForEachPngChunkBeforeImageData(png, [&](const PngChunk& chunk) {
        if (chunk.type == "iCCP" && !iccp) {
            iccp = true;
            colourSpace.iccProfile = InflatedProfile(chunk.data);
        } else if (chunk.type == "sRGB" && chunk.data.size() == 1) {
            colourSpace.srgb = true;
        } else if (chunk.type == "gAMA" && chunk.data.size() == 4 && !gamma) {
            gamma = BigEndian32(chunk.data.data());
        } else if (chunk.type == "cHRM" && chunk.data.size() == 32 && !chromaticities) {
            chromaticities.emplace();
            for (std::size_t i = 0; i < 8; ++i)
                (*chromaticities)[i] = BigEndian32(&chunk.data[4 * i]);
        }
        return true;
    });
    if (iccp && colourSpace.iccProfile.empty())
        return {};
    if (gamma && chromaticities) {
        const auto& c = *chromaticities;
        colourSpace.pngGammaAndChromaticities = PngGammaAndChromaticities{*gamma, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]};
    }
    return colourSpace;
}

} // namespace clipview

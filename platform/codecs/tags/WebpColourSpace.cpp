// SPDX-License-Identifier: MIT
// A WebP's ICC profile, in the ICCP chunk its extended format announces.
#include "ColourSpaceTags.h"
#include "ContainerTags.h"

namespace clipview {

namespace {

// VP8X's first byte of flags: the file carries an ICCP chunk.
constexpr std::uint8_t kIccFlag = 0x20;

} // namespace

PictureColourSpace ReadWebpColourSpace(std::span<const std::uint8_t> webp)
{
    PictureColourSpace colourSpace;
    bool first = true;
    ForEachWebpChunk(webp, [&](const RiffChunk& chunk) {
        if (first) {
            first = false;
            // Only the extended format carries a profile, and its VP8X chunk comes first.
            return chunk.fourcc == "VP8X" && !chunk.payload.empty() && (chunk.payload[0] & kIccFlag) != 0;
        }
        if (chunk.fourcc != "ICCP")
            return true;
        colourSpace.iccProfile.assign(chunk.payload.begin(), chunk.payload.end());
        return false;
    });
    return colourSpace;
}

} // namespace clipview

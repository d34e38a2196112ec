// SPDX-License-Identifier: MIT
// A JPEG's ICC profile, split over APP2 segments before its first scan.
#include "ColourSpaceTags.h"
#include "ContainerTags.h"

#include <algorithm>
#include <array>
#include <vector>

namespace clipview {

namespace {

constexpr std::uint8_t kApp2 = 0xE2;
constexpr std::array<std::uint8_t, 12> kIccSignature = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
// The signature, then the segment's number (from 1) and how many there are.
constexpr std::size_t kIccHeaderBytes = kIccSignature.size() + 2;

} // namespace

PictureColourSpace ReadJpegColourSpace(std::span<const std::uint8_t> jpeg)
{
    // Each part by its number.
    std::vector<std::span<const std::uint8_t>> parts;
    bool consistent = true;
    ForEachJpegSegment(jpeg, [&](const JpegSegment& segment) {
        if (segment.marker != kApp2 || segment.payload.size() < kIccHeaderBytes
            || !std::ranges::equal(segment.payload.first(kIccSignature.size()), kIccSignature))
            return true;
        const std::size_t number = segment.payload[kIccSignature.size()];
        const std::size_t count = segment.payload[kIccSignature.size() + 1];
        if (parts.empty())
            parts.resize(count);
        consistent = count == parts.size() && number >= 1 && number <= count && parts[number - 1].empty();
        if (consistent)
            parts[number - 1] = segment.payload.subspan(kIccHeaderBytes);
        return consistent;
    });
    PictureColourSpace colourSpace;
    if (!consistent || parts.empty() || std::ranges::any_of(parts, [](auto part) { return part.empty(); }))
        return colourSpace;
    for (const std::span<const std::uint8_t> part : parts)
        colourSpace.iccProfile.insert(colourSpace.iccProfile.end(), part.begin(), part.end());
    return colourSpace;
}

} // namespace clipview

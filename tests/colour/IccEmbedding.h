// SPDX-License-Identifier: MIT
// Puts colour descriptions into picture files as their writers do: a PNG's iCCP, sRGB, gAMA and
// cHRM chunks, a JPEG's ICC_PROFILE segments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace clipview::colourtest {

using Bytes = std::vector<std::uint8_t>;

// The PNG with one more chunk right after its header chunk.
Bytes WithPngChunk(const Bytes& png, std::string_view type, const Bytes& data);
// The PNG with the profile in an iCCP chunk, compressed as the format asks.
Bytes WithIccpChunk(const Bytes& png, const Bytes& profile);
// PNG's gAMA and cHRM chunk data from their values, each 100000 times the number.
Bytes GammaChunkData(std::uint32_t gamma);
Bytes ChromaticitiesChunkData(const std::uint32_t (&values)[8]);

// How a JPEG's profile segments are laid out.
enum class SegmentOrder { InOrder, Reversed };
// The JPEG with the profile in "ICC_PROFILE" APP2 segments of at most chunkBytes each, numbered
// from 1, right after the start of the picture.
Bytes WithIccSegments(const Bytes& jpeg, const Bytes& profile, std::size_t chunkBytes,
                      SegmentOrder order = SegmentOrder::InOrder);

} // namespace clipview::colourtest

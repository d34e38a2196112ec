// SPDX-License-Identifier: MIT
// The fast path for the PNG kinds it reads, libpng for the rest and to name every fault.
#include "PngDecoder.h"

#include "PngFastPath.h"
#include "PngWithLibpng.h"

#include <optional>
#include <utility>

namespace clipview {

ReducedPicture DecodePng(std::span<std::uint8_t> bytes, int coverWidth, int coverHeight)
{
    if (std::optional<ReducedPicture> picture = DecodePngFast(bytes, coverWidth, coverHeight))
        return std::move(*picture);
    return {DecodePngWithLibpng(bytes)};
}

} // namespace clipview

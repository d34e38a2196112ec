// SPDX-License-Identifier: MIT
// Which decoder reads which MIME type: one row a type, in the order a clipboard's types are
// preferred.
#pragma once

#include "ReducedPicture.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace clipview {

// Every decoder's form: the bytes may serve as working space but are put back as given; one that
// cannot stop at a fraction of the picture ignores the cover size and returns level 0.
using Decoder = ReducedPicture (*)(std::span<std::uint8_t> bytes, int coverWidth, int coverHeight);

struct Codec {
    std::string_view mimeType;
    Decoder decode;
};

// Most preferred first.
std::span<const Codec> Codecs();

} // namespace clipview

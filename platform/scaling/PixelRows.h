// Row conversions shared by the scaler and the picture pyramid.
#pragma once

#include <cstdint>

namespace clipview {

// Whether a picture's colour is already multiplied by its alpha.
enum class SourceAlpha { Straight, Premultiplied };

// Writes count pixels premultiplied, rounding each channel to nearest.
void PremultiplyRow(const std::uint32_t* source, std::uint32_t* target, int count);

// Writes count pixels as 16-bit channels, two pixels interleaved per 8 values (b0 b1 g0 g1 r0 r1
// a0 a1), premultiplied on the way when straight. An odd count is padded with a clear pixel.
// The interleaving lets one multiply-add weigh two neighbouring pixels at once.
void SpreadRow(const std::uint32_t* source, SourceAlpha alpha, std::int16_t* pairs, int count);

} // namespace clipview

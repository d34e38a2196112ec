// SPDX-License-Identifier: MIT
// Small pictures and a plain reference average for the scaler tests.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace clipview {

PixelBuffer MakePicture(int width, int height, const std::function<std::uint32_t(int x, int y)>& pixel);
// Rows listed top to bottom.
PixelBuffer MakePicture(int width, int height, std::initializer_list<std::uint32_t> pixels);
PixelBuffer MakeRandomPicture(int width, int height, unsigned seed);
// Another buffer with the same pixels, for a test that hands one over and keeps the other.
PixelBuffer CopyOf(const PixelBuffer& picture);

// round(c * a / 255) for each colour, the one premultiplication the scaler may use.
std::uint32_t Premultiplied(std::uint32_t straight);

// Each output pixel straight from its definition, in two dimensions at once: the exact
// overlap-weighted average of the premultiplied source, rounded half up, on reduced axes; the
// pixel under the output centre on the others.
PixelBuffer ReferenceScale(const PixelBuffer& source, int width, int height);

int Channel(std::uint32_t pixel, int channel);

enum class PngCompression {
    Usual,
    Stored, // quick to write for a large picture of noise, which would hardly compress anyway
};

// The picture as a PNG file, as an image editor would put it on the clipboard.
std::vector<std::uint8_t> EncodePng(const PixelBuffer& picture, PngCompression compression = PngCompression::Usual);

} // namespace clipview

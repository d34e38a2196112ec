// Turns inflated PNG rows back into samples and then into 0xAARRGGBB pixels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace clipview {

// Undoes the filter named by row[0] on the samples after it, in place. `above` holds the samples
// of the row above, already unfiltered (zeros for the first row). False for a filter type PNG does not define.
bool UnfilterRow(std::uint8_t* row, const std::uint8_t* above, int width, int bytesPerPixel);

// Converts unfiltered RGB samples to opaque pixels; the transparent colour, if any, gets alpha 0.
void RgbToPixels(const std::uint8_t* samples, std::uint32_t* pixels, int width,
                 const std::optional<std::array<std::uint8_t, 3>>& transparentColour);

// Converts unfiltered RGBA samples to straight pixels.
void RgbaToPixels(const std::uint8_t* samples, std::uint32_t* pixels, int width);

} // namespace clipview

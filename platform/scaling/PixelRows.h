// Row operations shared by the scaler and the picture pyramid, four pixels at a time.
#pragma once

#include <cstdint>

namespace clipview {

// Whether a picture's colour is already multiplied by its alpha.
enum class SourceAlpha { Straight, Premultiplied };
// Whether a weighted row starts a sum or adds to it.
enum class Totals { Start, Add };

// Adds upperWeight * upper + lowerWeight * lower to totals, four 32-bit channels (b, g, r, a)
// per pixel, premultiplying straight rows on the way, each channel rounded to nearest.
// Weighing two rows per multiply-add halves the work of the pass that reads every pixel.
void AddWeightedRows(const std::uint32_t* upper, const std::uint32_t* lower, std::int16_t upperWeight,
                     std::int16_t lowerWeight, SourceAlpha alpha, Totals mode, std::uint32_t* totals, int count);

} // namespace clipview

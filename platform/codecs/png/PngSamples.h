// SPDX-License-Identifier: MIT
// A PNG's stored samples as the 0xAARRGGBB words every picture is read as.
#pragma once

#include "PngLayout.h"

#include <array>
#include <cstdint>
#include <optional>

namespace clipview {

// Turns rows of samples into words exactly as libpng's expansion to 8-bit B G R A does: palette
// entries looked up, grey spread to R, G and B, smaller samples scaled up to 8 bits, 16-bit ones
// cut to their high byte, and the transparent colour, compared at full depth, made alpha 0.
class PngSamples {
public:
    explicit PngSamples(const PngLayout& layout);

    // Whether every word comes out opaque: no alpha channel and no transparent colour.
    bool Opaque() const { return opaque_; }

    // Converts the count pixels of one unfiltered row.
    void ToWords(const std::uint8_t* samples, std::uint32_t* words, int count) const;

private:
    void LookUp(const std::uint8_t* samples, std::uint32_t* words, int count) const;
    void TruecolourToWords(const std::uint8_t* samples, std::uint32_t* words, int count) const;

    PngColour colour_;
    int bitDepth_;
    bool opaque_;
    // Palette entries, or the words of every grey value, by stored value.
    std::array<std::uint32_t, 256> table_{};
    // The transparent R G B colour, or grey value in [0], at the samples' depth.
    std::optional<std::array<std::uint16_t, 3>> transparent_;
};

} // namespace clipview

// SPDX-License-Identifier: MIT
// Which source pixels each output pixel takes along one axis, and how much of each.
#pragma once

#include <cstdint>
#include <vector>

namespace clipview {

// Enlarging (or keeping) an axis repeats the pixel under each output centre; reducing it
// averages the exact stretch each output pixel covers. Every output's weights add up to the
// same Denominator(), so a uniform line stays exactly uniform.
class AxisWeights {
public:
    AxisWeights(int sourceSize, int targetSize);

    int TargetSize() const { return static_cast<int>(first_.size()); }
    int Denominator() const { return denominator_; }

    int First(int i) const { return first_[i]; }
    int Count(int i) const { return offset_[i + 1] - offset_[i]; }
    const std::int16_t* Weights(int i) const { return weights_.data() + offset_[i]; }
    // True when output i takes exactly what output i - 1 took, as enlarging does.
    bool Repeats(int i) const;

    // The same weights, Taps() to every output with zeros filling in, so a pass can weigh each
    // output with one fixed run of multiplies. Near the end a run starts earlier rather than
    // read past the last source pixel.
    int Taps() const { return taps_; }
    int TapsFirst(int i) const { return tapsFirst_[i]; }
    const std::int32_t* TapWeights(int i) const { return tapWeights_.data() + std::size_t(i) * std::size_t(taps_); }

private:
    void AddNearest(int sourceSize, int targetSize);
    void AddAreas(int sourceSize, int targetSize);
    void AddFootprint(int first, const std::vector<std::int64_t>& cumulative, std::int64_t total);
    void LayOutTaps(int sourceSize);

    int denominator_ = 1;
    std::vector<int> first_;
    std::vector<int> offset_{0};
    std::vector<std::int16_t> weights_;
    int taps_ = 0;
    std::vector<int> tapsFirst_;
    std::vector<std::int32_t> tapWeights_;
};

} // namespace clipview

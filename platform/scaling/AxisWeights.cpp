// SPDX-License-Identifier: MIT
// Builds the per-axis footprint tables of the picture scaler.
#include "AxisWeights.h"

#include <algorithm>
#include <numeric>

namespace clipview {

namespace {

// Keeps every sum of the two-pass average inside 31 bits: 255 * 2048 * 2048 plus rounding.
constexpr std::int64_t kMaxDenominator = 2048;

} // namespace

AxisWeights::AxisWeights(int sourceSize, int targetSize)
{
    first_.reserve(targetSize);
    offset_.reserve(targetSize + 1);
    if (targetSize >= sourceSize)
        AddNearest(sourceSize, targetSize);
    else
        AddAreas(sourceSize, targetSize);
    LayOutTaps(sourceSize);
}

bool AxisWeights::Repeats(int i) const
{
    return i > 0 && first_[i] == first_[i - 1] && Count(i) == Count(i - 1)
           && std::equal(Weights(i), Weights(i) + Count(i), Weights(i - 1));
}

// The source pixel whose extent holds the output pixel's centre: (i + 1/2) * source / target.
void AxisWeights::AddNearest(int sourceSize, int targetSize)
{
    for (int i = 0; i < targetSize; ++i) {
        const int source = static_cast<int>((2 * std::int64_t(i) + 1) * sourceSize / (2 * std::int64_t(targetSize)));
        AddFootprint(source, {1}, 1);
    }
}

// Measured in units where a source pixel is targetSize long and an output pixel sourceSize
// long, every overlap is a whole number; dividing by their common factor keeps them small.
void AxisWeights::AddAreas(int sourceSize, int targetSize)
{
    const std::int64_t unit = std::gcd(sourceSize, targetSize);
    const std::int64_t total = sourceSize / unit;
    denominator_ = static_cast<int>(std::min(total, kMaxDenominator));
    std::vector<std::int64_t> cumulative;
    for (std::int64_t i = 0; i < targetSize; ++i) {
        const std::int64_t begin = i * sourceSize;
        const std::int64_t end = begin + sourceSize;
        const std::int64_t first = begin / targetSize;
        cumulative.clear();
        std::int64_t covered = 0;
        for (std::int64_t j = first; j * targetSize < end; ++j) {
            covered += std::min((j + 1) * targetSize, end) - std::max(j * targetSize, begin);
            cumulative.push_back(covered / unit);
        }
        AddFootprint(static_cast<int>(first), cumulative, total);
    }
}

void AxisWeights::LayOutTaps(int sourceSize)
{
    for (int i = 0; i < TargetSize(); ++i)
        taps_ = std::max(taps_, Count(i));
    tapsFirst_.resize(first_.size());
    tapWeights_.assign(first_.size() * std::size_t(taps_), 0);
    for (int i = 0; i < TargetSize(); ++i) {
        tapsFirst_[i] = std::min(First(i), sourceSize - taps_);
        const auto run = tapWeights_.begin() + std::ptrdiff_t(i) * taps_;
        std::copy(Weights(i), Weights(i) + Count(i), run + (First(i) - tapsFirst_[i]));
    }
}

// Rounds the running sum rather than each weight, so the weights still add up to the
// denominator when it is smaller than the exact total.
void AxisWeights::AddFootprint(int first, const std::vector<std::int64_t>& cumulative, std::int64_t total)
{
    std::int64_t previous = 0;
    for (const std::int64_t sum : cumulative) {
        const std::int64_t scaled = (sum * denominator_ + total / 2) / total;
        weights_.push_back(static_cast<std::int16_t>(scaled - previous));
        previous = scaled;
    }
    first_.push_back(first);
    offset_.push_back(static_cast<int>(weights_.size()));
}

} // namespace clipview

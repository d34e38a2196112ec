// SPDX-License-Identifier: MIT
// Tests of the column pass: each instruction set gives the rounded weighted average exactly.
#include "ColumnPass.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace clipview {
namespace {

std::vector<RowLanes> LanesToTry()
{
    if (ProcessorRowLanes() == RowLanes::Sse41)
        return {RowLanes::Sse2, RowLanes::Sse41};
    return {RowLanes::Sse2};
}

// Totals as the row pass leaves them, channel values times the rows' denominator, weighed by
// reductions of every kind: under two to one, as a live resize asks of a halved copy, up to
// three to one, far more, and sizes sharing no factor; and by an enlargement, one tap each.
TEST(ColumnPass, EveryLaneGivesTheRoundedWeightedAverage)
{
    const struct {
        int source, target, rowDenominator;
    } cases[] = {{1920, 1136, 3}, {1920, 1919, 7}, {2000, 1440, 25}, {1920, 700, 3},
                 {701, 9, 2048}, {64, 1, 1}, {640, 1281, 5}};
    std::minstd_rand random(5);
    for (const auto& test : cases) {
        const AxisWeights columns(test.source, test.target);
        std::vector<std::uint32_t> totals(4 * std::size_t(test.source));
        for (std::uint32_t& total : totals)
            total = std::uint32_t(random() % 256) * std::uint32_t(test.rowDenominator);
        const auto divisor = std::uint32_t(columns.Denominator()) * std::uint32_t(test.rowDenominator);
        for (const RowLanes lanes : LanesToTry()) {
            std::vector<std::uint32_t> target(std::size_t(test.target));
            WeighColumns(totals.data(), columns, divisor, target.data(), lanes);
            for (int i = 0; i < test.target; ++i)
                for (int c = 0; c < 4; ++c) {
                    std::uint64_t sum = 0;
                    for (int k = 0; k < columns.Count(i); ++k)
                        sum += std::uint64_t(totals[4 * std::size_t(columns.First(i) + k) + c]) *
                               std::uint64_t(columns.Weights(i)[k]);
                    ASSERT_EQ(target[i] >> (8 * c) & 0xFF, (sum + divisor / 2) / divisor)
                        << (lanes == RowLanes::Sse41 ? "SSE4.1" : "SSE2") << ", " << test.source << " to "
                        << test.target << ", pixel " << i << ", channel " << c;
                }
        }
    }
}

} // namespace
} // namespace clipview

// SPDX-License-Identifier: MIT
// A decode hands the processor back with no upper vector halves in use: every SSE loop after a
// library's AVX code that forgot to clear them ran several times slower.
#include "Decode.h"
#include "PngWriter.h"

#include <gtest/gtest.h>

#include <cpuid.h>
#include <immintrin.h>
#include <optional>
#include <png.h>

namespace clipview {
namespace {

__attribute__((target("xsave"))) std::uint64_t StateInUse()
{
    return _xgetbv(1);
}

// Whether the processor holds the upper halves as in use, where it can tell.
std::optional<bool> UpperHalvesInUse()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || (c & bit_OSXSAVE) == 0 || !__get_cpuid_count(0xD, 1, &a, &b, &c, &d)
        || (a & (1u << 2)) == 0)
        return std::nullopt;
    return (StateInUse() & (1u << 2)) != 0;
}

TEST(VectorState, NoUpperHalvesInUseAfterADecode)
{
    if (!UpperHalvesInUse().has_value())
        GTEST_SKIP() << "this processor does not say which state is in use";
    // Large enough to be reduced as it inflates, row by row.
    const PngFixture header{.width = 256, .height = 256, .colorType = PNG_COLOR_TYPE_RGB};
    std::vector<std::uint8_t> png = WritePng(header, [](int y, std::uint8_t* row) {
        for (int x = 0; x < 3 * 256; ++x)
            row[x] = std::uint8_t(x * 7 + y * 13);
    });
    for (const int cover : {0, 16}) {
        const ReducedPicture decoded = DecodeImage("image/png", png, cover, cover);
        EXPECT_FALSE(*UpperHalvesInUse()) << "covering " << cover << " (level " << decoded.level << ")";
    }
}

} // namespace
} // namespace clipview

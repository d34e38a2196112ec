// SPDX-License-Identifier: MIT
// The one processor probe agrees with what the processor itself reports. A probe that said no
// where the answer is yes would pass every other test, which only try the sets it reports.
#include "Processor.h"

#include <gtest/gtest.h>

#include <cpuid.h>
#include <immintrin.h>

namespace clipview {
namespace {

__attribute__((target("xsave"))) std::uint64_t EnabledState()
{
    return _xgetbv(0);
}

TEST(Processor, ReportsTheSetsCpuidReports)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    ASSERT_TRUE(__get_cpuid(1, &a, &b, &c, &d));
    // AVX counts only where the system saves the registers' upper halves as well.
    const bool avx = (c & bit_AVX) != 0 && (c & bit_OSXSAVE) != 0 && (EnabledState() & 0x6) == 0x6;
    EXPECT_EQ(ProcessorHas(InstructionSet::Ssse3), (c & bit_SSSE3) != 0);
    EXPECT_EQ(ProcessorHas(InstructionSet::Sse41), (c & bit_SSE4_1) != 0);
    EXPECT_EQ(ProcessorHas(InstructionSet::Avx), avx);
    EXPECT_EQ(ProcessorRowLanes(), (c & bit_SSE4_1) != 0 ? RowLanes::Sse41 : RowLanes::Sse2);
}

} // namespace
} // namespace clipview

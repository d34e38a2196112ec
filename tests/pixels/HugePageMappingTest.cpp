// SPDX-License-Identifier: MIT
// The mapping that picture and coefficient memory live in: fresh zeroed memory, handed over
// whole by a move, given back to the kernel when dropped, and no memory at all where none was
// asked for or none can be had.
#include "HugePageMapping.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <sys/mman.h>
#include <unistd.h>

namespace clipview {
namespace {

// Whether the kernel has the page at memory mapped; mincore answers ENOMEM for an address that
// is not.
bool Mapped(const std::uint8_t* memory)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    void* start = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(memory) / page * page);
    return mincore(start, 1, &resident) == 0 || errno != ENOMEM;
}

TEST(HugePageMapping, HoldsZeroedMemoryUntilDroppedAndMovesWhole)
{
    constexpr std::size_t kBytes = std::size_t{8} << 20;
    HugePageMapping first(kBytes);
    ASSERT_FALSE(first.Empty());
    EXPECT_EQ(first.Size(), kBytes);
    EXPECT_TRUE(std::all_of(first.Data(), first.Data() + kBytes, [](std::uint8_t byte) { return byte == 0; }));
    first.Data()[kBytes - 1] = 0x5A;

    HugePageMapping second(std::move(first));
    EXPECT_TRUE(first.Empty());
    EXPECT_EQ(first.Size(), 0u);
    ASSERT_EQ(second.Size(), kBytes);
    EXPECT_EQ(second.Data()[kBytes - 1], 0x5A);

    const std::uint8_t* memory = second.Data();
    second = HugePageMapping();
    EXPECT_TRUE(second.Empty());
    EXPECT_FALSE(Mapped(memory));
}

TEST(HugePageMapping, IsEmptyWithoutMemory)
{
    const struct {
        const char* name;
        std::size_t bytes;
    } cases[] = {{"nothing asked for", 0}, {"more than the address space", std::numeric_limits<std::size_t>::max() / 2}};
    for (const auto& test : cases) {
        const HugePageMapping mapping(test.bytes);
        EXPECT_TRUE(mapping.Empty()) << test.name;
        EXPECT_EQ(mapping.Size(), 0u) << test.name;
    }
}

} // namespace
} // namespace clipview

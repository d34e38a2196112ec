// SPDX-License-Identifier: MIT
// Tests of the read buffer: growth in place, the limit, and ownership passing on a move.
#include "Bytes.h"

#include "Exception.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

using clipview::transfer::Bytes;

namespace {

struct GrowthCase {
    const char* desc;
    std::size_t limit;
    std::uint64_t reserve;
    // Appended in turn, each as that many bytes counting up from where the last one stopped.
    std::vector<std::size_t> appends;
    // False when the last reserve or append must be refused.
    bool fits;
};

constexpr std::size_t kMB = std::size_t{1} << 20;

const GrowthCase kGrowthCases[] = {
    {"nothing to hold", 0, 0, {0}, true},
    {"no room under a zero limit", 0, 0, {1}, false},
    {"small pieces up to the limit", 10, 0, {3, 3, 4}, true},
    {"one byte past the limit", 10, 0, {3, 3, 5}, false},
    {"a reserve past the limit", 10, 11, {}, false},
    {"growth past the reserved room", 64 * kMB, kMB, {kMB, 5 * kMB, 20 * kMB + 1}, true},
    {"a limit off the page size", 3 * kMB + 7, 0, {3 * kMB, 7}, true},
};

// The bytes appended so far, as the case writes them.
std::vector<std::uint8_t> Pattern(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

std::size_t Total(const GrowthCase& c)
{
    std::size_t total = 0;
    for (std::size_t count : c.appends)
        total += count;
    return total;
}

// Returns the bytes held once every step is done, or nullopt when a step was refused.
std::optional<std::vector<std::uint8_t>> Grow(const GrowthCase& c)
{
    Bytes bytes(c.limit);
    const std::vector<std::uint8_t> pattern = Pattern(Total(c));
    try {
        bytes.Reserve(c.reserve);
        std::size_t offset = 0;
        for (std::size_t count : c.appends) {
            bytes.Append(std::span(pattern).subspan(offset, count));
            offset += count;
        }
    } catch (const EClipboardException&) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

TEST(Bytes, GrowsInPlaceWithinTheLimit)
{
    for (const GrowthCase& c : kGrowthCases) {
        auto held = Grow(c);
        ASSERT_EQ(held.has_value(), c.fits) << c.desc;
        if (held) {
            EXPECT_TRUE(*held == Pattern(Total(c))) << c.desc;
        }
    }
}

TEST(Bytes, AMoveTakesTheBytesAlong)
{
    const std::vector<std::uint8_t> pattern = Pattern(5 * kMB);
    Bytes source = Bytes::CopyOf(pattern);
    Bytes moved = std::move(source);
    EXPECT_TRUE(source.empty());
    EXPECT_TRUE(std::ranges::equal(moved, pattern));
    source = std::move(moved);
    EXPECT_TRUE(moved.empty());
    EXPECT_TRUE(std::ranges::equal(source, pattern));
}

// Bytes kept as a picture's own copy give back the memory past them, which a huge page would
// otherwise hold; the bytes stay, and more can follow.
TEST(Bytes, SpareMemoryPastTheDataGoesBack)
{
    const std::vector<std::uint8_t> pattern = Pattern(2 * kMB + 5000);
    Bytes bytes(8 * kMB);
    bytes.Append(pattern);
    bytes.ReleaseSpare();
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident(4 * kMB / page);
    ASSERT_EQ(mincore(bytes.data(), 4 * kMB, resident.data()), 0);
    const auto used = std::ptrdiff_t((pattern.size() + page - 1) / page);
    const auto isResident = [](unsigned char state) { return (state & 1) != 0; };
    EXPECT_EQ(std::count_if(resident.begin(), resident.begin() + used, isResident), used);
    EXPECT_EQ(std::count_if(resident.begin() + used, resident.end(), isResident), 0);
    EXPECT_TRUE(std::ranges::equal(bytes, pattern));
    bytes.Append(pattern);
    EXPECT_TRUE(std::ranges::equal(std::span(bytes.data() + pattern.size(), pattern.size()), pattern));
}

} // namespace

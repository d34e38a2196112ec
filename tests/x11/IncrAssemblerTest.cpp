// SPDX-License-Identifier: MIT
// Tests of the INCR chunk joiner: order, the end marker, and the byte limit.
#include "IncrAssembler.h"

#include "Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using clipview::transfer::Bytes;
using clipview::x11::IncrAssembler;

namespace {

std::vector<std::uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

struct AssemblyCase {
    const char* desc;
    std::size_t maxBytes;
    std::optional<std::uint64_t> sizeHint;
    std::vector<std::string> chunks;
    // The joined bytes, or nullopt when the transfer must fail.
    std::optional<std::string> expected;
};

const AssemblyCase kAssemblyCases[] = {
    {"chunks join in order", 100, 6, {"ab", "cd", "ef", ""}, "abcdef"},
    {"an empty first chunk is an empty transfer", 100, 0, {""}, ""},
    {"exactly the limit is accepted", 4, std::nullopt, {"ab", "cd", ""}, "abcd"},
    {"one byte past the limit fails", 4, std::nullopt, {"ab", "cde", ""}, std::nullopt},
    {"a hint past the limit fails before any data", 4, 5, {"a", ""}, std::nullopt},
    {"a 4 GB hint under a 1 GB limit fails", std::size_t{1} << 30, 0xffffffffu, {""},
     std::nullopt},
    {"a hint below the data is only a lower bound", 100, 2, {"abcd", ""}, "abcd"},
    {"a chunk after the end fails", 100, std::nullopt, {"ab", "", "cd"}, std::nullopt},
};

// Feeds every chunk; returns what the end marker yielded, checking it came at the end marker.
std::optional<Bytes> Assemble(const AssemblyCase& c)
{
    IncrAssembler assembler(c.maxBytes);
    if (c.sizeHint)
        assembler.ExpectSize(*c.sizeHint);
    std::optional<Bytes> result;
    for (const std::string& chunk : c.chunks) {
        auto bytes = BytesOf(chunk);
        auto joined = assembler.Feed(bytes);
        EXPECT_EQ(joined.has_value(), chunk.empty()) << c.desc << ": chunk '" << chunk << "'";
        if (joined)
            result = std::move(joined);
    }
    return result;
}

TEST(IncrAssembler, JoinsChunksWithinTheLimit)
{
    for (const AssemblyCase& c : kAssemblyCases) {
        if (!c.expected) {
            EXPECT_THROW(Assemble(c), EClipboardException) << c.desc;
            continue;
        }
        auto result = Assemble(c);
        ASSERT_TRUE(result.has_value()) << c.desc;
        EXPECT_TRUE(std::ranges::equal(*result, BytesOf(*c.expected))) << c.desc;
    }
}

} // namespace

// SPDX-License-Identifier: MIT
// Drives IncrAssembler with a limit, a size hint and chunks taken from the input; it must keep
// within the limit, refuse exactly what passes it, and yield exactly the chunks joined.
//
// Input: limit (2 bytes, big-endian), a flag byte (bit 0: a hint follows), the hint (4 bytes,
// big-endian), then chunks as a length byte and up to that many bytes; length 0 ends the transfer.
#include "Exception.h"
#include "IncrAssembler.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "IncrAssembler: %s\n", what);
    std::abort();
}

class Input {
public:
    explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool AtEnd() const { return bytes_.empty(); }
    std::span<const std::uint8_t> Take(std::size_t count)
    {
        const std::span<const std::uint8_t> taken = bytes_.first(std::min(count, bytes_.size()));
        bytes_ = bytes_.subspan(taken.size());
        return taken;
    }
    std::uint64_t Number(std::size_t count)
    {
        std::uint64_t value = 0;
        for (std::uint8_t byte : Take(count))
            value = value << 8 | byte;
        return value;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// Returns false when the assembler refused the hint, which it must do exactly when it is over.
bool ExpectSize(clipview::x11::IncrAssembler& assembler, std::size_t limit, std::uint64_t hint)
{
    try {
        assembler.ExpectSize(hint);
    } catch (const EClipboardException&) {
        if (hint <= limit)
            Fail("refused a hint within the limit");
        return false;
    }
    if (hint > limit)
        Fail("accepted a hint over the limit");
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(std::span(data, size));
    const std::size_t limit = std::size_t(input.Number(2));
    const bool hinted = (input.Number(1) & 1) != 0;
    const std::uint64_t hint = input.Number(4);
    clipview::x11::IncrAssembler assembler(limit);
    if (hinted && !ExpectSize(assembler, limit, hint))
        return 0;
    std::vector<std::uint8_t> joined;
    bool complete = false;
    while (!input.AtEnd()) {
        const std::span<const std::uint8_t> chunk = input.Take(input.Number(1));
        std::optional<clipview::transfer::Bytes> result;
        try {
            result = assembler.Feed(chunk);
        } catch (const EClipboardException&) {
            if (!complete && joined.size() + chunk.size() <= limit)
                Fail("refused a chunk within the limit before the end");
            return 0;
        }
        if (complete)
            Fail("accepted a chunk after the end");
        if (chunk.empty()) {
            if (!result || !std::ranges::equal(*result, joined))
                Fail("the end marker did not yield exactly the chunks joined");
            complete = true;
            continue;
        }
        if (result)
            Fail("a chunk with data ended the transfer");
        joined.insert(joined.end(), chunk.begin(), chunk.end());
        if (joined.size() > limit || assembler.Size() != joined.size())
            Fail("holds more than the limit or other than the chunks fed");
    }
    return 0;
}

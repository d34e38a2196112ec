// SPDX-License-Identifier: MIT
// Joins the chunks of an incremental (INCR) transfer within a byte limit. It knows no server, so
// anything that produces chunks, a fuzzer included, can drive it.
#pragma once

#include "Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace clipview::x11 {

class IncrAssembler {
public:
    // Reserves address space for maxBytes, which is never exceeded.
    explicit IncrAssembler(std::size_t maxBytes);

    // Takes the owner's announced size, a lower bound on the total. Throws EClipboardException
    // when it is over the limit already; otherwise makes room for it at once.
    void ExpectSize(std::uint64_t sizeHint);
    // Appends one chunk. An empty chunk ends the transfer and yields the joined bytes; a chunk
    // after the end or one that passes the limit throws EClipboardException.
    std::optional<transfer::Bytes> Feed(std::span<const std::uint8_t> chunk);
    // Bytes received so far.
    std::size_t Size() const { return bytes_.size(); }

private:
    transfer::Bytes bytes_;
    bool complete_ = false;
};

} // namespace clipview::x11

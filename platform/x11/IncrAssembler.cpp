// SPDX-License-Identifier: MIT
// Joins the chunks of an incremental (INCR) transfer within a byte limit.
#include "IncrAssembler.h"

#include "Exception.h"

#include <utility>

namespace clipview::x11 {

IncrAssembler::IncrAssembler(std::size_t maxBytes) : bytes_(maxBytes) {}

void IncrAssembler::ExpectSize(std::uint64_t sizeHint) { bytes_.Reserve(sizeHint); }

std::optional<transfer::Bytes> IncrAssembler::Feed(std::span<const std::uint8_t> chunk)
{
    if (complete_)
        throw EClipboardException("the clipboard owner sent data after the end of the transfer");
    if (chunk.empty()) {
        complete_ = true;
        return std::exchange(bytes_, {});
    }
    bytes_.Append(chunk);
    return std::nullopt;
}

} // namespace clipview::x11

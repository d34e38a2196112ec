// Joins the chunks of an incremental (INCR) transfer within a byte limit.
#include "IncrAssembler.h"

#include "Exception.h"

#include <algorithm>
#include <string>
#include <utility>

namespace clipview::x11 {
namespace {

// An owner may announce any size; room beyond this is only taken as the data really arrives.
constexpr std::uint64_t kTrustedReserve = std::uint64_t{64} << 20;

EClipboardException TooLarge(std::size_t maxBytes)
{
    return EClipboardException("the data is larger than the limit of " +
                               std::to_string(maxBytes) + " bytes");
}

} // namespace

IncrAssembler::IncrAssembler(std::size_t maxBytes) : maxBytes_(maxBytes) {}

void IncrAssembler::ExpectSize(std::uint64_t sizeHint)
{
    if (sizeHint > maxBytes_)
        throw TooLarge(maxBytes_);
    bytes_.reserve(static_cast<std::size_t>(std::min(sizeHint, kTrustedReserve)));
}

std::optional<std::vector<std::uint8_t>> IncrAssembler::Feed(std::span<const std::uint8_t> chunk)
{
    if (complete_)
        throw EClipboardException("the clipboard owner sent data after the end of the transfer");
    if (chunk.empty()) {
        complete_ = true;
        return std::exchange(bytes_, {});
    }
    if (chunk.size() > maxBytes_ - bytes_.size())
        throw TooLarge(maxBytes_);
    bytes_.insert(bytes_.end(), chunk.begin(), chunk.end());
    return std::nullopt;
}

} // namespace clipview::x11

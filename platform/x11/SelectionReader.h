// SPDX-License-Identifier: MIT
// Reads the X CLIPBOARD selection without ever owning it, answering in bounded time whatever the
// owner does: a silent or dead owner costs one silence limit, never a frozen window.
#pragma once

#include "Bytes.h"
#include "InputWait.h"
#include "TransferLimits.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

namespace clipview::transfer {
class TransferClock;
}

namespace clipview::x11 {

class Connection;

class SelectionReader {
public:
    // Opens a connection of its own to the display named by DISPLAY, whose every wait goes
    // through wait. Throws EClipboardException with the reason when the display cannot be opened.
    explicit SelectionReader(transfer::InputWait& wait = transfer::PollWait());
    ~SelectionReader();
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;

    // The type names (atom names such as "image/png") the owner offers; empty when nobody owns
    // the clipboard or the owner refuses to list them. Throws EClipboardException when the owner
    // is silent past the limits or the answer is malformed.
    std::vector<std::string> Targets(const transfer::TransferLimits& limits = {});
    // Those of the candidates the owner offers, in the candidates' order. Only the candidates'
    // names are looked up, so a list of any length is searched whole. Fails as Targets does.
    std::vector<std::string> OfferedAmong(const std::vector<std::string>& candidates,
                                          const transfer::TransferLimits& limits = {});
    // The bytes of one type, or std::nullopt when the owner refuses it. Throws
    // EClipboardException on silence, timeout, more than maxBytes, an owner that vanishes
    // or an answer that breaks the protocol.
    std::optional<transfer::Bytes> Read(std::string_view type, const transfer::TransferLimits& limits = {});

private:
    std::vector<std::string> ReadTargets(const transfer::TransferLimits& limits);
    std::vector<std::string> ReadOffered(const std::vector<std::string>& candidates,
                                         const transfer::TransferLimits& limits);
    // The whole list of offered types; empty when nobody owns the clipboard or it refuses.
    std::vector<std::uint32_t> OfferedAtoms(transfer::TransferClock& clock, const transfer::TransferLimits& limits);
    std::optional<transfer::Bytes> ReadType(std::string_view type, const transfer::TransferLimits& limits);

    std::unique_ptr<Connection> connection_;
};

} // namespace clipview::x11

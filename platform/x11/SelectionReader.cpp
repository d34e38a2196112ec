// SPDX-License-Identifier: MIT
// Reads the X CLIPBOARD selection without ever owning it, answering in bounded time.
#include "SelectionReader.h"

#include "Connection.h"
#include "Exception.h"
#include "SelectionTransfer.h"

#include <algorithm>
#include <cstring>

namespace clipview::x11 {
namespace {

// No real owner offers this many types; a longer list is cut so its names cost one round trip.
// (OfferedAmong searches the whole list, since it looks up no names.)
constexpr std::size_t kMaxTargets = 256;

std::vector<xcb_atom_t> AtomList(const PropertyValue& value)
{
    // Some old owners type the list TARGETS instead of ATOM; the layout is the same.
    if (value.format != 32 || value.bytes.size() % 4 != 0)
        throw EClipboardException("the clipboard owner sent a malformed list of types");
    std::vector<xcb_atom_t> atoms(value.bytes.size() / 4);
    std::memcpy(atoms.data(), value.bytes.data(), atoms.size() * 4);
    std::erase(atoms, xcb_atom_t{XCB_ATOM_NONE});
    return atoms;
}

} // namespace

SelectionReader::SelectionReader(transfer::InputWait& wait) : connection_(std::make_unique<Connection>(wait)) {}

SelectionReader::~SelectionReader() = default;

std::vector<std::string> SelectionReader::Targets(const transfer::TransferLimits& limits)
{
    try {
        return ReadTargets(limits);
    } catch (const EClipboardException& reason) {
        throw EClipboardException("Cannot list the types on the clipboard", reason);
    }
}

std::vector<std::string> SelectionReader::OfferedAmong(const std::vector<std::string>& candidates,
                                                       const transfer::TransferLimits& limits)
{
    try {
        return ReadOffered(candidates, limits);
    } catch (const EClipboardException& reason) {
        throw EClipboardException("Cannot list the types on the clipboard", reason);
    }
}

std::optional<transfer::Bytes> SelectionReader::Read(std::string_view type, const transfer::TransferLimits& limits)
{
    try {
        return ReadType(type, limits);
    } catch (const EClipboardException& reason) {
        throw EClipboardException("Cannot read " + std::string(type) + " from the clipboard",
                                  reason);
    }
}

std::vector<std::uint32_t> SelectionReader::OfferedAtoms(transfer::TransferClock& clock,
                                                         const transfer::TransferLimits& limits)
{
    auto ownerCookie = xcb_get_selection_owner(connection_->Get(), connection_->Atoms().clipboard);
    auto owner = connection_->WaitForReply<xcb_get_selection_owner_reply_t>(ownerCookie, clock);
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return {};
    SelectionTransfer transfer(*connection_, clock, limits.maxBytes);
    auto list = transfer.Convert(connection_->Atoms().targets);
    return list ? AtomList(*list) : std::vector<std::uint32_t>{};
}

std::vector<std::string> SelectionReader::ReadTargets(const transfer::TransferLimits& limits)
{
    transfer::TransferClock clock(limits);
    std::vector<std::uint32_t> atoms = OfferedAtoms(clock, limits);
    atoms.resize(std::min(atoms.size(), kMaxTargets));
    return connection_->AtomNames(atoms, clock);
}

std::vector<std::string> SelectionReader::ReadOffered(const std::vector<std::string>& candidates,
                                                      const transfer::TransferLimits& limits)
{
    transfer::TransferClock clock(limits);
    const std::vector<std::uint32_t> atoms = OfferedAtoms(clock, limits);
    std::vector<std::string> offered;
    for (const std::string& candidate : candidates) {
        // A name nobody has interned cannot be on offer.
        const xcb_atom_t atom = connection_->InternAtom(candidate, InternMode::OnlyIfExists, clock);
        if (atom != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), atom) != atoms.end())
            offered.push_back(candidate);
    }
    return offered;
}

std::optional<transfer::Bytes> SelectionReader::ReadType(std::string_view type,
                                               const transfer::TransferLimits& limits)
{
    transfer::TransferClock clock(limits);
    // A name nobody has interned cannot be on offer, and asking must not intern it for good.
    xcb_atom_t target = connection_->InternAtom(type, InternMode::OnlyIfExists, clock);
    if (target == XCB_ATOM_NONE)
        return std::nullopt;
    SelectionTransfer transfer(*connection_, clock, limits.maxBytes);
    auto value = transfer.Convert(target);
    if (!value)
        return std::nullopt;
    return std::move(value->bytes);
}

} // namespace clipview::x11

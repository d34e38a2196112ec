// SPDX-License-Identifier: MIT
// One conversion of the CLIPBOARD selection to one target, with the incremental transfer.
#include "SelectionTransfer.h"

#include "Exception.h"
#include "IncrAssembler.h"

#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace clipview::x11 {
namespace {

// Asks the clipboard owner for one target and collects the answer from a property on a window of
// its own. Convert starts watching the owner, sends the request, waits for the notification and
// takes the property; when its type is INCR, ReadIncrementally alternates AwaitNewChunk and
// TakeProperty until an empty chunk. Deleting the property is what asks the owner for the next
// chunk, so reads and waits must keep that order. Both event waits check for a lost owner, and one
// clock covers the whole conversion.
std::uint8_t EventType(const xcb_generic_event_t& event) { return event.response_type & 0x7f; }

// value_len counts units of format bits: 3 units of format 32 are 12 bytes. The span points into
// the reply and is valid only while the reply lives.
std::span<const std::uint8_t> ValueOf(const xcb_get_property_reply_t& reply)
{
    return {static_cast<const std::uint8_t*>(xcb_get_property_value(&reply)),
            std::size_t{reply.value_len} * (reply.format / 8)};
}

} // namespace

// Connection and clock are held by reference and must outlive the transfer.
SelectionTransfer::SelectionTransfer(Connection& connection, transfer::TransferClock& clock,
                                     std::size_t maxBytes)
    : connection_(connection), clock_(clock), maxBytes_(maxBytes),
      window_(connection.Get(), connection.Root())
{
}

std::optional<PropertyValue> SelectionTransfer::Convert(xcb_atom_t target)
{
    const KnownAtoms& atoms = connection_.Atoms();
    // Must come before the request, so that owner_ is known when the first events are examined.
    WatchOwner();
    xcb_convert_selection(connection_.Get(), window_.Id(), atoms.clipboard, target,
                          atoms.property, XCB_CURRENT_TIME);
    clock_.ExpectAnswer();
    if (!AwaitNotify(target))
        return std::nullopt;
    auto reply = TakeProperty(maxBytes_);
    if (reply->type == atoms.incr)
        return ReadIncrementally(*reply);
    return PropertyValue{reply->type, reply->format, transfer::Bytes::CopyOf(ValueOf(*reply))};
}

// Asked before the owner is looked up, so no change between the two goes unseen.
void SelectionTransfer::WatchOwner()
{
    // Without XFixes no event tells of a lost owner, and a wait for it lasts until the clock
    // expires.
    if (connection_.SelectionEventCode() == 0)
        return;
    xcb_xfixes_select_selection_input(connection_.Get(), window_.Id(), connection_.Atoms().clipboard,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    auto cookie = xcb_get_selection_owner(connection_.Get(), connection_.Atoms().clipboard);
    if (auto reply = connection_.WaitForReply<xcb_get_selection_owner_reply_t>(cookie, clock_))
        owner_ = reply->owner;
}

void SelectionTransfer::ThrowIfOwnerGone(const xcb_generic_event_t& event) const
{
    // The raw type is compared, so an event another client sent with SendEvent, which sets the top
    // bit, does not match.
    if (connection_.SelectionEventCode() == 0 || event.response_type != connection_.SelectionEventCode())
        return;
    const auto& change = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
    // Events still queued for an earlier transfer's window say nothing about this one.
    if (change.window != window_.Id())
        return;
    if (change.subtype != XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER)
        throw EClipboardException("the clipboard owner went away");
    // A change that fell between the watch request and the lookup names the owner already
    // recorded, so it is no loss.
    if (change.owner != owner_)
        throw EClipboardException("another program took the clipboard");
}

bool SelectionTransfer::AwaitNotify(xcb_atom_t target)
{
    const KnownAtoms& atoms = connection_.Atoms();
    auto event = connection_.WaitForEvent(
        [&](const xcb_generic_event_t& event) {
            ThrowIfOwnerGone(event);
            // Owners answer through SendEvent, so the type arrives as 31 + 128 = 159; EventType
            // masks it back to 31, XCB_SELECTION_NOTIFY.
            if (EventType(event) != XCB_SELECTION_NOTIFY)
                return false;
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
            return notify.requestor == window_.Id() && notify.selection == atoms.clipboard &&
                   notify.target == target;
        },
        clock_);
    // The property is left out of the match above because a refusal carries XCB_ATOM_NONE there
    // and must still end the wait.
    auto property = reinterpret_cast<const xcb_selection_notify_event_t&>(*event).property;
    if (property == XCB_ATOM_NONE)
        return false;
    if (property != atoms.property)
        throw EClipboardException("the clipboard owner answered in a property it was not given");
    return true;
}

void SelectionTransfer::AwaitNewChunk()
{
    connection_.WaitForEvent(
        [&](const xcb_generic_event_t& event) {
            ThrowIfOwnerGone(event);
            if (EventType(event) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            // Our own deletes raise property events as well, so only new values count. The one for
            // the INCR announcement was dropped while AwaitNotify waited for the notification that
            // follows it.
            return change.window == window_.Id() &&
                   change.atom == connection_.Atoms().property &&
                   change.state == XCB_PROPERTY_NEW_VALUE;
        },
        clock_);
}

XcbPtr<xcb_get_property_reply_t> SelectionTransfer::TakeProperty(std::size_t room)
{
    // Asking for all the room at once costs one round trip; the server sends only what there is.
    auto longs = static_cast<std::uint32_t>(std::min<std::size_t>(room / 4 + 1, UINT32_MAX));
    // The length is in 4-byte units, with one to spare to expose an excess: room 10 asks for 3
    // units, so 11 or 12 bytes arrive whole and fail the size check, and more leaves bytes_after
    // above 0.
    auto cookie = xcb_get_property(connection_.Get(), 1, window_.Id(), connection_.Atoms().property,
                                   XCB_GET_PROPERTY_TYPE_ANY, 0, longs);
    auto reply = connection_.WaitForReply<xcb_get_property_reply_t>(cookie, clock_);
    // An empty chunk passes, since a stored property has a type even with no bytes.
    if (!reply || reply->type == XCB_ATOM_NONE)
        throw EClipboardException("the clipboard owner announced data it did not store");
    // With bytes left over, the server kept the property, which the next chunk would then join.
    if (ValueOf(*reply).size() > room || reply->bytes_after != 0)
        throw EClipboardException("the data is larger than the limit of " +
                                  std::to_string(maxBytes_) + " bytes");
    return reply;
}

PropertyValue SelectionTransfer::ReadIncrementally(const xcb_get_property_reply_t& announcement)
{
    // Deleting the announcement, done by TakeProperty already, tells the owner to start.
    IncrAssembler assembler(maxBytes_);
    std::span<const std::uint8_t> hint = ValueOf(announcement);
    if (announcement.format == 32 && hint.size() >= 4) {
        std::uint32_t sizeHint = 0;
        std::memcpy(&sizeHint, hint.data(), sizeof sizeHint);
        // A size over the limit throws here, before any chunk is awaited.
        assembler.ExpectSize(sizeHint);
    }
    PropertyValue whole;
    for (;;) {
        AwaitNewChunk();
        // Each chunk fits the room left, so the subtraction cannot wrap: with a limit of 100 and
        // 90 bytes joined, the next may hold 10.
        auto chunk = TakeProperty(maxBytes_ - assembler.Size());
        // The announcement's type is only INCR; the first chunk carries the real one.
        if (whole.type == XCB_ATOM_NONE) {
            whole.type = chunk->type;
            whole.format = chunk->format;
        }
        if (auto bytes = assembler.Feed(ValueOf(*chunk))) {
            whole.bytes = std::move(*bytes);
            return whole;
        }
    }
}

} // namespace clipview::x11

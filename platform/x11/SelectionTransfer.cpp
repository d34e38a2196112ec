// One conversion of the CLIPBOARD selection to one target, with the incremental transfer.
#include "SelectionTransfer.h"

#include "Exception.h"
#include "IncrAssembler.h"

#include <cstring>
#include <string>

namespace clipview::x11 {
namespace {

// 4 MB per GetProperty reply: few round trips, yet no single allocation as large as the data.
constexpr std::uint32_t kPieceLongs = 1u << 20;

std::uint8_t EventType(const xcb_generic_event_t& event) { return event.response_type & 0x7f; }

} // namespace

SelectionTransfer::SelectionTransfer(Connection& connection, TransferClock& clock,
                                     std::size_t maxBytes)
    : connection_(connection), clock_(clock), maxBytes_(maxBytes),
      window_(connection.Get(), connection.Root())
{
}

std::optional<PropertyValue> SelectionTransfer::Convert(xcb_atom_t target)
{
    const KnownAtoms& atoms = connection_.Atoms();
    xcb_convert_selection(connection_.Get(), window_.Id(), atoms.clipboard, target,
                          atoms.property, XCB_CURRENT_TIME);
    if (!AwaitNotify(target))
        return std::nullopt;
    PropertyValue value = TakeProperty(maxBytes_);
    if (value.type == atoms.incr)
        return ReadIncrementally(value);
    return value;
}

bool SelectionTransfer::AwaitNotify(xcb_atom_t target)
{
    const KnownAtoms& atoms = connection_.Atoms();
    auto event = connection_.WaitForEvent(
        [&](const xcb_generic_event_t& event) {
            if (EventType(event) != XCB_SELECTION_NOTIFY)
                return false;
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
            return notify.requestor == window_.Id() && notify.selection == atoms.clipboard &&
                   notify.target == target;
        },
        clock_);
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
            if (EventType(event) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            return change.window == window_.Id() &&
                   change.atom == connection_.Atoms().property &&
                   change.state == XCB_PROPERTY_NEW_VALUE;
        },
        clock_);
}

PropertyValue SelectionTransfer::TakeProperty(std::size_t maxBytes)
{
    PropertyValue value;
    std::uint32_t offset = 0;
    for (;;) {
        // With delete set, the server removes the property only with the last piece.
        auto cookie = xcb_get_property(connection_.Get(), 1, window_.Id(),
                                       connection_.Atoms().property, XCB_GET_PROPERTY_TYPE_ANY,
                                       offset, kPieceLongs);
        auto reply = connection_.WaitForReply<xcb_get_property_reply_t>(cookie, clock_);
        if (!reply || reply->type == XCB_ATOM_NONE)
            throw EClipboardException("the clipboard owner announced data it did not store");
        std::size_t length = xcb_get_property_value_length(reply.get());
        if (offset != 0 && (reply->type != value.type || reply->format != value.format))
            throw EClipboardException("the clipboard owner changed the data while it was read");
        if (length > maxBytes - value.bytes.size() ||
            reply->bytes_after > maxBytes - value.bytes.size() - length)
            throw EClipboardException("the data is larger than the limit of " +
                                      std::to_string(maxBytes) + " bytes");
        value.type = reply->type;
        value.format = reply->format;
        auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
        value.bytes.insert(value.bytes.end(), data, data + length);
        if (reply->bytes_after == 0)
            return value;
        if (length == 0 || length % 4 != 0)
            throw EClipboardException("the X server returned a malformed property piece");
        offset += static_cast<std::uint32_t>(length / 4);
    }
}

PropertyValue SelectionTransfer::ReadIncrementally(const PropertyValue& announcement)
{
    // Deleting the announcement, done by TakeProperty already, tells the owner to start.
    IncrAssembler assembler(maxBytes_);
    if (announcement.format == 32 && announcement.bytes.size() >= 4) {
        std::uint32_t sizeHint = 0;
        std::memcpy(&sizeHint, announcement.bytes.data(), sizeof sizeHint);
        assembler.ExpectSize(sizeHint);
    }
    PropertyValue whole;
    for (;;) {
        AwaitNewChunk();
        PropertyValue chunk = TakeProperty(maxBytes_ - assembler.Size());
        if (whole.type == XCB_ATOM_NONE) {
            whole.type = chunk.type;
            whole.format = chunk.format;
        }
        if (auto bytes = assembler.Feed(chunk.bytes)) {
            whole.bytes = std::move(*bytes);
            return whole;
        }
    }
}

} // namespace clipview::x11

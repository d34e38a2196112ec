// SPDX-License-Identifier: MIT
// A CLIPBOARD owner for tests: offers types from memory and answers like a good owner or, on
// request, like a hostile one.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class OwnerMode {
    Serve,          // answers TARGETS and every type, in INCR chunks when the data is large
    Silent,         // owns the clipboard and never answers
    DieMidTransfer, // answers TARGETS, then exits after the first chunk of any data
    Truncate,       // sends only the first half of each type, as a complete transfer
    BadTargets,     // answers TARGETS with a string instead of an atom list
    ManyTargets,    // lists hundreds of invented types before the real ones
    GarbageTargets, // lists numbers that name no atom before the real types
    Endless,        // sends the data over and over and never ends the transfer
    Restart,        // sends a new INCR header half-way, then starts the data again
    Handover,       // after the first chunk another client takes the clipboard from it
    Cycle,          // a type given several times: each request gets the next of its files
    OtherProperty,  // stores each answer in a property of its own choosing and names that one
    Unstored,       // names the property asked for in each answer but stores nothing there
};

struct OwnerOptions {
    OwnerMode mode = OwnerMode::Serve;
    // Data larger than this goes in INCR chunks of this size.
    std::size_t chunkSize = 256 * 1024;
    // A pause before every answer and chunk, to play a slow owner.
    std::chrono::milliseconds delay{0};
    // The size an INCR header claims; the real size when unset.
    std::optional<std::uint32_t> announcedSize;
    // Once this much of a type has gone out, the owner falls silent mid-transfer.
    std::optional<std::size_t> stallAt;
};

struct OfferedType {
    std::string name;
    std::vector<std::uint8_t> data;
};

class ClipboardOwner {
public:
    ClipboardOwner(const OwnerOptions& options, std::vector<OfferedType> types);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    // Takes CLIPBOARD; false when another client holds it after all.
    bool Own();
    // Answers requests until the clipboard is taken away or the server goes.
    void Serve();

private:
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        std::vector<std::uint8_t> data;
        std::size_t sent = 0;
        bool restarted = false;
    };

    xcb_atom_t Intern(const std::string& name);
    // Prints "asked into PROPERTY" for each request, so a test can tell whose reading asked.
    void Log(const xcb_selection_request_event_t& request);
    void Answer(const xcb_selection_request_event_t& request);
    void AnswerTargets(const xcb_selection_request_event_t& request, xcb_atom_t property);
    // False when the type is not on offer.
    bool AnswerData(const xcb_selection_request_event_t& request, xcb_atom_t property);
    void Notify(const xcb_selection_request_event_t& request, xcb_atom_t property);
    void SendNextChunk(const xcb_property_notify_event_t& deletion);
    // Drops the transfers to one requestor, which is done or gone.
    void Forget(xcb_window_t requestor);
    // The data for a request of this type, or nullptr when it is not on offer.
    const std::vector<std::uint8_t>* DataFor(xcb_atom_t target);
    // A child process takes the clipboard with the same types; this owner stops sending.
    void HandOver();

    OwnerOptions options_;
    std::vector<OfferedType> types_;
    xcb_connection_t* connection_;
    xcb_window_t window_;
    xcb_atom_t clipboard_, targets_, incr_;
    // Where an owner in OtherProperty mode answers instead of the property it is given.
    xcb_atom_t otherProperty_;
    std::vector<xcb_atom_t> typeAtoms_;
    std::vector<Transfer> transfers_;
    std::vector<xcb_atom_t> junkAtoms_;
    std::size_t served_ = 0;
    bool handedOver_ = false;
};

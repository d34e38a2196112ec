// SPDX-License-Identifier: MIT
// Follows the Wayland seat's clipboard selection on a connection the caller owns, through a data
// device and event queue of our own, and reads offered types through pipes.
#pragma once

#include "Bytes.h"
#include "InputWait.h"
#include "TransferLimits.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct wl_data_device;
struct wl_data_device_manager;
struct wl_data_offer;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_seat;

namespace clipview::wayland {

class SelectionOffers {
public:
    // The compositor tells a client the selection when one of its surfaces gains keyboard
    // focus, so this must be made before the program's first window can take it. Throws
    // EClipboardException when the compositor offers no clipboard.
    explicit SelectionOffers(wl_display* display);
    ~SelectionOffers();
    SelectionOffers(const SelectionOffers&) = delete;
    SelectionOffers& operator=(const SelectionOffers&) = delete;

    // Those of the candidates the selection offers, in the candidates' order.
    std::vector<std::string> OfferedAmong(const std::vector<std::string>& candidates);
    // One type's bytes, or nothing when there is no selection, the type is not offered or the
    // owner sends nothing. Throws EClipboardException "Cannot read TYPE from the clipboard" with
    // the cause inside, as the X11 reader does. Every wait for the owner goes through wait.
    std::optional<transfer::Bytes> Read(std::string_view type, transfer::InputWait& wait,
                                        const transfer::TransferLimits& limits = {});

    // Event handlers, called by libwayland.
    void OnGlobal(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version);
    void OnDataOffer(wl_data_offer* offer);
    void OnOfferType(wl_data_offer* offer, const char* type);
    void OnSelection(wl_data_offer* offer);
    void OnDragEnter(wl_data_offer* offer);

private:
    // Handles the events that arrived since last time; the connection's reader queues them.
    void TakeEvents();
    // The selection's bytes of one type, through a pipe of ours.
    transfer::Bytes Receive(const std::string& type, transfer::InputWait& wait, const transfer::TransferLimits& limits);
    void Forget(wl_data_offer* offer);
    void Release();

    wl_display* display_;
    wl_event_queue* queue_ = nullptr;
    wl_display* displayOnQueue_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_data_device_manager* manager_ = nullptr;
    wl_data_device* device_ = nullptr;
    // Every offer the compositor introduced and we have not let go, with its types.
    std::map<wl_data_offer*, std::vector<std::string>> offers_;
    wl_data_offer* selection_ = nullptr;
};

} // namespace clipview::wayland

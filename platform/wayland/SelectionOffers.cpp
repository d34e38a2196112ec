// SPDX-License-Identifier: MIT
// The data device protocol, as much of it as reading the clipboard needs.
#include "SelectionOffers.h"

#include "Exception.h"
#include "PipeReader.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

namespace clipview::wayland {

namespace {

constexpr int kPipeCapacity = 1 << 20;

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
{
    static_cast<SelectionOffers*>(data)->OnGlobal(registry, name, interface, version);
}

void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {Global, GlobalRemoved};

void Offer(void* data, wl_data_offer* offer, const char* type)
{
    static_cast<SelectionOffers*>(data)->OnOfferType(offer, type);
}

void SourceActions(void*, wl_data_offer*, std::uint32_t) {}
void Action(void*, wl_data_offer*, std::uint32_t) {}

const wl_data_offer_listener kOfferListener = {Offer, SourceActions, Action};

void DataOffer(void* data, wl_data_device*, wl_data_offer* offer)
{
    static_cast<SelectionOffers*>(data)->OnDataOffer(offer);
}

void Enter(void* data, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer* offer)
{
    static_cast<SelectionOffers*>(data)->OnDragEnter(offer);
}

void Leave(void*, wl_data_device*) {}
void Motion(void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
void Drop(void*, wl_data_device*) {}

void Selection(void* data, wl_data_device*, wl_data_offer* offer)
{
    static_cast<SelectionOffers*>(data)->OnSelection(offer);
}

const wl_data_device_listener kDeviceListener = {DataOffer, Enter, Leave, Motion, Drop, Selection};

} // namespace

// The registry, the device and every offer live on our own queue, which only we dispatch, so
// the toolkit sharing the connection never sees their events.
SelectionOffers::SelectionOffers(wl_display* display) : display_(display)
{
    queue_ = wl_display_create_queue(display_);
    displayOnQueue_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(displayOnQueue_), queue_);
    registry_ = wl_display_get_registry(displayOnQueue_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    wl_display_roundtrip_queue(display_, queue_);
    if (seat_ == nullptr || manager_ == nullptr) {
        Release();
        throw EClipboardException("The compositor offers no clipboard");
    }
    device_ = wl_data_device_manager_get_data_device(manager_, seat_);
    wl_data_device_add_listener(device_, &kDeviceListener, this);
    wl_display_flush(display_);
}

SelectionOffers::~SelectionOffers()
{
    Release();
}

// Runs only as the object ends, from the destructor or a failing constructor, so what it destroys
// is never looked at again.
void SelectionOffers::Release()
{
    for (const auto& [offer, types] : offers_)
        wl_data_offer_destroy(offer);
    offers_.clear();
    if (device_ != nullptr)
        wl_data_device_destroy(device_);
    if (manager_ != nullptr)
        wl_data_device_manager_destroy(manager_);
    if (seat_ != nullptr)
        wl_seat_destroy(seat_);
    if (registry_ != nullptr)
        wl_registry_destroy(registry_);
    if (displayOnQueue_ != nullptr)
        wl_proxy_wrapper_destroy(displayOnQueue_);
    if (queue_ != nullptr)
        wl_event_queue_destroy(queue_);
}

void SelectionOffers::OnGlobal(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat_ == nullptr)
        seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, wl_data_device_manager_interface.name) == 0 && manager_ == nullptr)
        manager_ = static_cast<wl_data_device_manager*>(
            wl_registry_bind(registry, name, &wl_data_device_manager_interface, std::min<std::uint32_t>(version, 3)));
}

void SelectionOffers::OnDataOffer(wl_data_offer* offer)
{
    offers_[offer];
    wl_data_offer_add_listener(offer, &kOfferListener, this);
}

void SelectionOffers::OnOfferType(wl_data_offer* offer, const char* type)
{
    offers_[offer].emplace_back(type);
}

// A new selection replaces the old, which is no longer any use.
void SelectionOffers::OnSelection(wl_data_offer* offer)
{
    if (selection_ != nullptr && selection_ != offer)
        Forget(selection_);
    selection_ = offer;
}

// The program takes no drops: an offer that comes with a drag is let go at once.
void SelectionOffers::OnDragEnter(wl_data_offer* offer)
{
    if (offer != nullptr && offer != selection_)
        Forget(offer);
}

void SelectionOffers::Forget(wl_data_offer* offer)
{
    offers_.erase(offer);
    wl_data_offer_destroy(offer);
}

void SelectionOffers::TakeEvents()
{
    wl_display_dispatch_queue_pending(display_, queue_);
}

std::vector<std::string> SelectionOffers::OfferedAmong(const std::vector<std::string>& candidates)
{
    TakeEvents();
    std::vector<std::string> offered;
    if (selection_ == nullptr)
        return offered;
    const std::vector<std::string>& types = offers_[selection_];
    for (const std::string& candidate : candidates)
        if (std::ranges::find(types, candidate) != types.end())
            offered.push_back(candidate);
    return offered;
}

std::optional<transfer::Bytes> SelectionOffers::Read(std::string_view type, transfer::InputWait& wait,
                                                     const transfer::TransferLimits& limits)
{
    TakeEvents();
    const std::string name(type);
    if (selection_ == nullptr || std::ranges::find(offers_[selection_], name) == offers_[selection_].end())
        return std::nullopt;
    try {
        transfer::Bytes bytes = Receive(name, wait, limits);
        if (bytes.empty())
            return std::nullopt;
        return bytes;
    } catch (const EClipboardException& reason) {
        throw EClipboardException("Cannot read " + name + " from the clipboard", reason);
    }
}

// The owner writes into a pipe of ours; a larger pipe than the default 64 KB lets it write a
// picture in fewer turns.
transfer::Bytes SelectionOffers::Receive(const std::string& type, transfer::InputWait& wait,
                                         const transfer::TransferLimits& limits)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw EClipboardException(std::string("no pipe could be made: ") + std::strerror(errno));
    fcntl(ends[0], F_SETPIPE_SZ, kPipeCapacity);
    wl_data_offer_receive(selection_, type.c_str(), ends[1]);
    wl_display_flush(display_);
    close(ends[1]);
    return ReadPipe(ends[0], limits, wait);
}

} // namespace clipview::wayland

// SPDX-License-Identifier: MIT
// A CLIPBOARD owner for tests, good or hostile as asked.
#include "ClipboardOwner.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace {

// Numbers no server hands out as atoms this early, and the largest 32-bit value.
constexpr xcb_atom_t kGarbageAtoms[] = {0x1FFFFFFF, 0xFFFFFFFF, 0x00ABCDEF, 0x7FFF0001};
constexpr int kJunkTypes = 600;

} // namespace

ClipboardOwner::ClipboardOwner(const OwnerOptions& options, std::vector<OfferedType> types)
    : options_(options), types_(std::move(types)),
      connection_(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(connection_))
        throw std::runtime_error("cannot open the X display");
    // Chunks near 256 KB need BIG-REQUESTS, which this call switches on.
    xcb_get_maximum_request_length(connection_);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, 0, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    clipboard_ = Intern("CLIPBOARD");
    targets_ = Intern("TARGETS");
    incr_ = Intern("INCR");
    otherProperty_ = Intern("OWNER_MULTI_OWN_PROPERTY");
    for (const OfferedType& type : types_)
        typeAtoms_.push_back(Intern(type.name));
    if (options_.mode == OwnerMode::ManyTargets)
        for (int i = 0; i < kJunkTypes; ++i)
            junkAtoms_.push_back(Intern("application/x-junk-" + std::to_string(i)));
}

ClipboardOwner::~ClipboardOwner() { xcb_disconnect(connection_); }

xcb_atom_t ClipboardOwner::Intern(const std::string& name)
{
    auto cookie = xcb_intern_atom(connection_, 0, name.size(), name.c_str());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
    if (reply == nullptr)
        throw std::runtime_error("cannot intern " + name);
    xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

bool ClipboardOwner::Own()
{
    xcb_set_selection_owner(connection_, window_, clipboard_, XCB_CURRENT_TIME);
    auto cookie = xcb_get_selection_owner(connection_, clipboard_);
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(connection_, cookie, nullptr);
    bool owned = reply != nullptr && reply->owner == window_;
    std::free(reply);
    return owned;
}

void ClipboardOwner::Serve()
{
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
        switch (event->response_type & 0x7f) {
        case 0:
            // A requestor went away mid-transfer: its window is the bad resource.
            Forget(reinterpret_cast<xcb_generic_error_t*>(event)->resource_id);
            break;
        case XCB_SELECTION_REQUEST:
            Log(*reinterpret_cast<xcb_selection_request_event_t*>(event));
            if (options_.mode != OwnerMode::Silent)
                Answer(*reinterpret_cast<xcb_selection_request_event_t*>(event));
            break;
        case XCB_PROPERTY_NOTIFY:
            SendNextChunk(*reinterpret_cast<xcb_property_notify_event_t*>(event));
            break;
        case XCB_SELECTION_CLEAR:
            std::free(event);
            return;
        }
        std::free(event);
        xcb_flush(connection_);
    }
}

void ClipboardOwner::Log(const xcb_selection_request_event_t& request)
{
    std::string property = "None";
    if (request.property != XCB_ATOM_NONE) {
        xcb_get_atom_name_reply_t* name =
            xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, request.property), nullptr);
        if (name != nullptr)
            property.assign(xcb_get_atom_name_name(name), std::size_t(xcb_get_atom_name_name_length(name)));
        std::free(name);
    }
    std::printf("asked into %s\n", property.c_str());
    std::fflush(stdout);
}

void ClipboardOwner::Answer(const xcb_selection_request_event_t& request)
{
    // Requestors from before ICCCM 2 name no property and mean the target.
    xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
    if (options_.mode == OwnerMode::OtherProperty)
        property = otherProperty_;
    if (options_.mode == OwnerMode::Unstored) {
        Notify(request, property);
        return;
    }
    if (request.target == targets_)
        AnswerTargets(request, property);
    else if (!AnswerData(request, property))
        property = XCB_ATOM_NONE;
    std::this_thread::sleep_for(options_.delay);
    Notify(request, property);
}

void ClipboardOwner::AnswerTargets(const xcb_selection_request_event_t& request,
                                   xcb_atom_t property)
{
    if (options_.mode == OwnerMode::BadTargets) {
        const char text[] = "image/png";
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            XCB_ATOM_STRING, 8, sizeof text - 1, text);
        return;
    }
    std::vector<xcb_atom_t> list{targets_};
    if (options_.mode == OwnerMode::ManyTargets)
        list.insert(list.end(), junkAtoms_.begin(), junkAtoms_.end());
    if (options_.mode == OwnerMode::GarbageTargets)
        list.insert(list.end(), std::begin(kGarbageAtoms), std::end(kGarbageAtoms));
    // A type given several times (cycle mode) is listed once.
    for (xcb_atom_t atom : typeAtoms_)
        if (std::find(list.begin(), list.end(), atom) == list.end())
            list.push_back(atom);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                        XCB_ATOM_ATOM, 32, list.size(), list.data());
}

bool ClipboardOwner::AnswerData(const xcb_selection_request_event_t& request, xcb_atom_t property)
{
    const std::vector<std::uint8_t>* offered = DataFor(request.target);
    if (offered == nullptr)
        return false;
    std::vector<std::uint8_t> data = *offered;
    if (options_.mode == OwnerMode::Truncate)
        data.resize(data.size() / 2);
    // The hostile behaviours all happen between chunks, so they need INCR whatever the size.
    const bool hostileIncr = options_.mode == OwnerMode::DieMidTransfer ||
                             options_.mode == OwnerMode::Endless || options_.mode == OwnerMode::Restart ||
                             options_.mode == OwnerMode::Handover || options_.announcedSize ||
                             options_.stallAt;
    if (data.size() <= options_.chunkSize && !hostileIncr) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            request.target, 8, data.size(), data.data());
        return true;
    }
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, request.requestor, XCB_CW_EVENT_MASK, &eventMask);
    const std::uint32_t sizeHint = options_.announcedSize.value_or(data.size());
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, incr_,
                        32, 1, &sizeHint);
    transfers_.push_back({request.requestor, property, request.target, std::move(data)});
    return true;
}

void ClipboardOwner::Notify(const xcb_selection_request_event_t& request, xcb_atom_t property)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
}

void ClipboardOwner::SendNextChunk(const xcb_property_notify_event_t& deletion)
{
    auto transfer = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
        return t.requestor == deletion.window && t.property == deletion.atom;
    });
    if (deletion.state != XCB_PROPERTY_DELETE || transfer == transfers_.end() || handedOver_)
        return;
    // A stalled owner keeps the clipboard and the requestor waiting, and sends nothing more.
    if (options_.stallAt && transfer->sent >= *options_.stallAt)
        return;
    std::this_thread::sleep_for(options_.delay);
    if (options_.mode == OwnerMode::Restart && !transfer->restarted &&
        transfer->sent >= transfer->data.size() / 2) {
        transfer->restarted = true;
        transfer->sent = 0;
        const std::uint32_t sizeHint = transfer->data.size();
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, transfer->requestor,
                            transfer->property, incr_, 32, 1, &sizeHint);
        return;
    }
    if (options_.mode == OwnerMode::Endless && transfer->sent == transfer->data.size())
        transfer->sent = 0;
    std::size_t length = std::min(options_.chunkSize, transfer->data.size() - transfer->sent);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, transfer->requestor,
                        transfer->property, transfer->type, 8, length,
                        transfer->data.data() + transfer->sent);
    transfer->sent += length;
    if (options_.mode == OwnerMode::DieMidTransfer) {
        xcb_flush(connection_);
        _exit(0);
    }
    if (options_.mode == OwnerMode::Handover) {
        HandOver();
        return;
    }
    // The empty chunk that ends the transfer has gone out.
    if (length == 0) {
        const std::uint32_t noEvents = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(connection_, deletion.window, XCB_CW_EVENT_MASK, &noEvents);
        Forget(deletion.window);
    }
}

void ClipboardOwner::Forget(xcb_window_t requestor)
{
    std::erase_if(transfers_, [&](const Transfer& t) { return t.requestor == requestor; });
}

const std::vector<std::uint8_t>* ClipboardOwner::DataFor(xcb_atom_t target)
{
    std::vector<std::size_t> matches;
    for (std::size_t i = 0; i < typeAtoms_.size(); ++i)
        if (typeAtoms_[i] == target)
            matches.push_back(i);
    if (matches.empty())
        return nullptr;
    const std::size_t chosen =
        options_.mode == OwnerMode::Cycle ? matches[served_++ % matches.size()] : matches.front();
    return &types_[chosen].data;
}

void ClipboardOwner::HandOver()
{
    xcb_flush(connection_);
    handedOver_ = true;
    if (fork() != 0)
        return;
    // The child is a client of its own, and goes when the parent goes, so a test that kills
    // the owner it started leaves nothing behind.
    close(xcb_get_file_descriptor(connection_));
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    OwnerOptions options;
    options.chunkSize = options_.chunkSize;
    try {
        ClipboardOwner next(options, types_);
        if (next.Own())
            next.Serve();
    } catch (const std::exception&) {
    }
    _exit(0);
}

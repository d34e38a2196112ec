// SPDX-License-Identifier: MIT
// Measuring a program from outside, as a user's process monitor and xrestop would.
#include "ProgramResources.h"

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace clipview::systemtest {
namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Take(T* reply)
{
    if (reply == nullptr)
        throw std::runtime_error("the X server did not answer an X-Resource request");
    return Reply<T>(reply, &std::free);
}

std::int64_t StatusField(pid_t pid, const std::string& name)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(name + ":"))
            return std::stoll(line.substr(name.size() + 1));
    throw std::runtime_error("no " + name + " for process " + std::to_string(pid));
}

// Event descriptors left out: each of Qt's worker threads has one, and they come and go.
int OpenDescriptors(pid_t pid)
{
    int count = 0;
    std::error_code gone;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        // A descriptor closed since the listing reads as nothing, and is not counted either.
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), gone);
        if (!gone && target != "anon_inode:[eventfd]")
            ++count;
    }
    return count;
}

std::string AtomName(xcb_connection_t* connection, xcb_atom_t atom)
{
    auto reply = Take(xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    return std::string(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

// Adds the resources of every connection the process has open.
void AddXResources(xcb_connection_t* connection, pid_t pid, ProgramResources& resources)
{
    const xcb_res_client_id_spec_t everyPid{0, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    auto ids = Take(xcb_res_query_client_ids_reply(
        connection, xcb_res_query_client_ids(connection, 1, &everyPid), nullptr));
    for (auto it = xcb_res_query_client_ids_ids_iterator(ids.get()); it.rem > 0;
         xcb_res_client_id_value_next(&it)) {
        if (xcb_res_client_id_value_value_length(it.data) != 1 ||
            pid_t(*xcb_res_client_id_value_value(it.data)) != pid)
            continue;
        const auto& [clientId, valueLength] = *it.data;
        const std::uint32_t client = clientId.client;
        auto counts = Take(xcb_res_query_client_resources_reply(
            connection, xcb_res_query_client_resources(connection, client), nullptr));
        for (auto type = xcb_res_query_client_resources_types_iterator(counts.get()); type.rem > 0;
             xcb_res_type_next(&type))
            resources.xResources[AtomName(connection, type.data->resource_type)] += type.data->count;
        auto bytes = Take(xcb_res_query_client_pixmap_bytes_reply(
            connection, xcb_res_query_client_pixmap_bytes(connection, client), nullptr));
        resources.xPixmapBytes += std::int64_t(bytes->bytes_overflow) << 32 | bytes->bytes;
    }
}

} // namespace

ProgramResources MeasureProgram(pid_t pid)
{
    ProgramResources resources;
    resources.residentKiB = StatusField(pid, "VmRSS");
    resources.threads = int(StatusField(pid, "Threads"));
    resources.openDescriptors = OpenDescriptors(pid);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> closer(connection, &xcb_disconnect);
    if (xcb_connection_has_error(connection))
        throw std::runtime_error("cannot open the X display");
    AddXResources(connection, pid, resources);
    return resources;
}

std::string Describe(const ProgramResources& resources)
{
    std::ostringstream out;
    out << "VmRSS " << resources.residentKiB << " KiB, " << resources.openDescriptors << " descriptors besides event ones, " << resources.threads << " threads, "
        << resources.xPixmapBytes << " pixmap bytes;";
    for (const auto& [type, count] : resources.xResources)
        out << ' ' << type << '=' << count;
    return out.str();
}

} // namespace clipview::systemtest

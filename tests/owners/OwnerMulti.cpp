// SPDX-License-Identifier: MIT
// owner_multi: owns CLIPBOARD and offers types read from files, for tests of clipboard readers.
// Usage: owner_multi [--mode=serve|silent|die|truncate|bad-targets|many-targets|garbage-targets|
//                            endless|restart|handover|cycle|other-property|unstored]
//                    [--chunk=BYTES] [--delay=MS] [--announce=BYTES] [--stall-at=BYTES] TYPE=FILE...
// Prints "ready" once it owns the clipboard, then "asked into PROPERTY" for each request it is
// sent, whether or not it answers; exits when the clipboard is taken or it is killed
// (in handover mode, once the owner it handed over to is gone as well).
#include "ClipboardOwner.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

namespace {

OwnerMode ParseMode(const std::string& name)
{
    static const std::map<std::string, OwnerMode> modes{
        {"serve", OwnerMode::Serve},       {"silent", OwnerMode::Silent},
        {"die", OwnerMode::DieMidTransfer}, {"truncate", OwnerMode::Truncate},
        {"bad-targets", OwnerMode::BadTargets}, {"many-targets", OwnerMode::ManyTargets},
        {"garbage-targets", OwnerMode::GarbageTargets}, {"endless", OwnerMode::Endless},
        {"restart", OwnerMode::Restart}, {"handover", OwnerMode::Handover},
        {"cycle", OwnerMode::Cycle}, {"other-property", OwnerMode::OtherProperty},
        {"unstored", OwnerMode::Unstored}};
    auto found = modes.find(name);
    if (found == modes.end())
        throw std::invalid_argument("unknown mode " + name);
    return found->second;
}

OfferedType LoadType(const std::string& argument)
{
    auto equals = argument.find('=');
    if (equals == std::string::npos)
        throw std::invalid_argument("expected TYPE=FILE, got " + argument);
    std::ifstream file(argument.substr(equals + 1), std::ios::binary);
    if (!file)
        throw std::invalid_argument("cannot open " + argument.substr(equals + 1));
    return {argument.substr(0, equals),
            {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()}};
}

} // namespace

int main(int argc, char** argv)
{
    try {
        OwnerOptions options;
        std::vector<OfferedType> types;
        for (int i = 1; i < argc; ++i) {
            std::string argument = argv[i];
            if (argument.starts_with("--mode="))
                options.mode = ParseMode(argument.substr(7));
            else if (argument.starts_with("--chunk="))
                options.chunkSize = std::stoul(argument.substr(8));
            else if (argument.starts_with("--delay="))
                options.delay = std::chrono::milliseconds(std::stoul(argument.substr(8)));
            else if (argument.starts_with("--announce="))
                options.announcedSize = std::uint32_t(std::stoul(argument.substr(11)));
            else if (argument.starts_with("--stall-at="))
                options.stallAt = std::stoul(argument.substr(11));
            else
                types.push_back(LoadType(argument));
        }
        ClipboardOwner owner(options, std::move(types));
        if (!owner.Own())
            throw std::runtime_error("another client took the clipboard first");
        std::puts("ready");
        std::fflush(stdout);
        owner.Serve();
        // A handed-over clipboard lives in a child, which must not outlive this process.
        while (wait(nullptr) > 0) {
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "owner_multi: %s\n", failure.what());
        return 1;
    }
}

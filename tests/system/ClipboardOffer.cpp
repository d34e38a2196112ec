// SPDX-License-Identifier: MIT
// Clipboard owners for system tests, run as separate processes as real programs are.
#include "ClipboardOffer.h"

#include "SystemHarness.h"

#include <csignal>
#include <sstream>
#include <thread>

namespace clipview::systemtest {

ClipboardOffer::ClipboardOffer(const std::string& type, const std::filesystem::path& file, const ScratchDir& scratch)
{
    static int counter = 0;
    owner_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/xclip", "-quiet", "-selection", "clipboard", "-t", type, "-i",
                                 file.string()},
        scratch / ("xclip" + std::to_string(++counter)));
    // Owning takes a moment after the start; asking for TARGETS tells when it is done.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!ready_ && std::chrono::steady_clock::now() < deadline) {
        const CommandResult targets =
            RunCommand({"/usr/bin/xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}, 5s);
        ready_ = targets.output.find(type) != std::string::npos;
        if (!ready_)
            std::this_thread::sleep_for(50ms);
    }
}

ClipboardOffer::ClipboardOffer(const std::vector<std::string>& ownerArguments, const ScratchDir& scratch)
{
    static int counter = 0;
    std::vector<std::string> argv{CLIPVIEW_OWNER_MULTI};
    argv.insert(argv.end(), ownerArguments.begin(), ownerArguments.end());
    owner_ = std::make_unique<ChildProcess>(argv, scratch / ("owner" + std::to_string(++counter)));
    ready_ = owner_->WaitForOutput("ready", 10s);
}

std::vector<std::string> ClipboardOffer::PropertiesAskedInto() const
{
    std::vector<std::string> properties;
    std::istringstream lines(owner_->Output());
    const std::string prefix = "asked into ";
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(prefix))
            properties.push_back(line.substr(prefix.size()));
    }
    return properties;
}

ClipboardOffer::~ClipboardOffer()
{
    Kill();
}

void ClipboardOffer::Freeze()
{
    owner_->Signal(SIGSTOP);
}

void ClipboardOffer::Kill()
{
    owner_->Signal(SIGKILL);
    owner_->WaitForExit(5s);
}

} // namespace clipview::systemtest
